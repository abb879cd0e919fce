// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "JournalTestSupport.h"
#include "core/journals/MeJournalRows.h"

namespace kavrim {
namespace {

using test::Bits;
using test::SlotFlags;

constexpr std::uint32_t kUp1 = me_journal::kUpper1, kUp2 = me_journal::kUpper2;
constexpr std::uint32_t kDown1 = me_journal::kLower1, kDown2 = me_journal::kLower2;

// One reading with its marks and unit code, and the cell expected in the full view and in the
// thresholds-only view.
struct CellCase {
    const char* what;
    float reading;
    std::uint32_t marks;
    std::uint32_t unit;
    const char* cell;
    const char* thresholdsOnlyCell;
};

std::ostream& operator<<(std::ostream& out, const CellCase& c) {
    return out << c.what;
}

class MeJournalChannelCellTest : public testing::TestWithParam<CellCase> {};

// Every case is tried in each of the four slots, with the other slots holding noise.
TEST_P(MeJournalChannelCellTest, ReadingUnitAndMarks) {
    const CellCase& c = GetParam();
    for (int slot = 0; slot < ModbusMeJournalRecord::kSlots; ++slot) {
        SCOPED_TRACE(slot);
        ModbusMeJournalRecord record = test::MeRecord(
            {.time = 1, .readings = {Bits(7.0f), Bits(7.0f), Bits(7.0f), Bits(7.0f)}});
        // Gives the other slots all four marks and unit 7, and clears this slot so that its own
        // bits can be OR-ed in below. For slot 1 the result is 0x0FC7FF0F. The top four bits stay
        // zero. A cell that read a neighbour's bits would show extra marks or a "?" unit.
        record.flags = 0x0FFFFFFF & ~(0xFu << (4 * slot)) & ~(0x7u << (16 + 3 * slot));
        record.readings[static_cast<std::size_t>(slot)] = Bits(c.reading);
        record.flags |= SlotFlags(slot, c.marks, c.unit);
        EXPECT_EQ(MeJournalChannelCell(record, slot, false), c.cell);
        EXPECT_EQ(MeJournalChannelCell(record, slot, true), c.thresholdsOnlyCell);
    }
}

// The number of decimals shrinks as the value grows: 0.500, 5.00, 12.5, 150. In each direction the
// second threshold hides the first, and the upper mark is written before the lower, so all four
// bits give П2П2(вн). Codes 0 to 4 have unit names, while 5 and 7 print "?". Without marks, the
// thresholds-only cell is empty.
INSTANTIATE_TEST_SUITE_P(
    Cells, MeJournalChannelCellTest,
    testing::Values(
        CellCase{"no marks", 12.5f, 0, 1, "12.5 мг/м3", ""},
        CellCase{"upper 1", 0.5f, kUp1, 0, "0.500 %об. П1", "0.500 %об. П1"},
        CellCase{"upper 2 wins over upper 1", 150.0f, kUp1 | kUp2, 3, "150 ppm П2", "150 ppm П2"},
        CellCase{"lower 1", 5.0f, kDown1, 2, "5.00 г/м3 П1(вн)", "5.00 г/м3 П1(вн)"},
        CellCase{"lower 2 wins over lower 1", 5.0f, kDown1 | kDown2, 4, "5.00 %НКПР П2(вн)",
                 "5.00 %НКПР П2(вн)"},
        CellCase{"upper 2 and lower 1", 25.0f, kUp2 | kDown1, 1, "25.0 мг/м3 П2П1(вн)",
                 "25.0 мг/м3 П2П1(вн)"},
        CellCase{"all four", -0.25f, 0xF, 0, "-0.250 %об. П2П2(вн)", "-0.250 %об. П2П2(вн)"},
        CellCase{"unknown unit", 1.0f, 0, 5, "1.00 ?", ""},
        CellCase{"largest unit field", 1.0f, kUp1, 7, "1.00 ? П1", "1.00 ? П1"}));

TEST(MeJournalCellTest, AbsentReadingIsAnEmptyCellEvenWithMarks) {
    const ModbusMeJournalRecord record =
        test::MeRecord({.time = 1, .readings = {kAbsentWord}, .flags = SlotFlags(0, 0xF, 1)});
    EXPECT_EQ(MeJournalChannelCell(record, 0, false), "");
    EXPECT_EQ(MeJournalChannelCell(record, 0, true), "");
}

// Both words are needed: if either is absent the cell is empty, even with the GLONASS flag set.
// Southern latitudes keep a minus sign, and values have six decimals, which is why 37.62f reads
// 37.619999.
TEST(MeJournalCellTest, Coordinates) {
    struct Case {
        const char* what;
        std::uint32_t latitude;
        std::uint32_t longitude;
        std::uint32_t flags;
        const char* cell;
    };
    const Case cases[] = {
        {"GLONASS", Bits(55.75f), Bits(37.62f), me_journal::kGlonassFlag,
         "55.750000, 37.619999 (ГЛОНАСС)"},
        {"other system", Bits(55.75f), Bits(37.62f), 0, "55.750000, 37.619999"},
        {"southern and eastern", Bits(-33.5f), Bits(151.25f), 0, "-33.500000, 151.250000"},
        {"no latitude", kAbsentWord, Bits(37.62f), me_journal::kGlonassFlag, ""},
        {"no longitude", Bits(55.75f), kAbsentWord, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ModbusMeJournalRecord record = test::MeRecord(
            {.time = 1, .flags = c.flags, .latitude = c.latitude, .longitude = c.longitude});
        EXPECT_EQ(MeJournalCoordinatesCell(record), c.cell);
    }
}

// Records as the copy gives them, newest first.
class MeJournalRowsTest : public testing::Test {
  protected:
    // A record for channels 1 to 4 with unit 1 in every slot. The flags argument is OR-ed in, so
    // callers pass marks with unit 0; another unit code would mix with the 1 already there.
    static ModbusMeJournalRecord Lower(std::uint32_t time, float first, std::uint32_t flags = 0,
                                       float latitude = 1.0f) {
        return test::MeRecord({.time = time,
                               .readings = {Bits(first), Bits(2.0f), Bits(3.0f), Bits(4.0f)},
                               .flags = flags | SlotFlags(0, 0, 1) | SlotFlags(1, 0, 1) |
                                        SlotFlags(2, 0, 1) | SlotFlags(3, 0, 1),
                               .latitude = Bits(latitude),
                               .longitude = Bits(2.0f)});
    }
    // A record for channels 5 to 8, with unit 0 unless flags says otherwise. Its coordinates are 9
    // and 9, unlike those of Lower, so a test can tell which record supplied them. The reading 8.0
    // belongs to channel 8, which rows do not show.
    static ModbusMeJournalRecord Upper(std::uint32_t time, std::uint32_t flags = 0) {
        return test::MeRecord({.time = time,
                               .readings = {Bits(5.0f), Bits(6.0f), Bits(7.0f), Bits(8.0f)},
                               .flags = flags | me_journal::kChannels5To8Flag,
                               .latitude = Bits(9.0f),
                               .longitude = Bits(9.0f)});
    }
};

TEST_F(MeJournalRowsTest, RecordsOfOneInstantFormOneRowOfSevenChannels) {
    const std::vector<MeJournalRow> rows =
        BuildMeJournalRows({Upper(200), Lower(200, 1.0f), Lower(100, 1.5f)}, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].time, 200u);
    const std::array<std::string, 7> first = {"1.00 мг/м3", "2.00 мг/м3", "3.00 мг/м3",
                                              "4.00 мг/м3", "5.00 %об.",  "6.00 %об.",
                                              "7.00 %об."};
    EXPECT_EQ(rows[0].channels, first);
    // The last record written into the row gives the coordinates.
    EXPECT_EQ(rows[0].coordinates, "1.000000, 2.000000");
    EXPECT_EQ(rows[1].time, 100u);
    EXPECT_EQ(rows[1].channels[0], "1.50 мг/м3");
    EXPECT_EQ(rows[1].channels[4], "");
}

// The two records of time 300 are separated by one of time 200, so they stay in separate rows.
// Merging looks at the row before, not at all rows built so far.
TEST_F(MeJournalRowsTest, OnlyNeighboursMerge) {
    const std::vector<MeJournalRow> rows =
        BuildMeJournalRows({Lower(300, 1.0f), Lower(200, 1.0f), Upper(300)}, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].time, 300u);
    EXPECT_EQ(rows[1].time, 200u);
    EXPECT_EQ(rows[2].time, 300u);
    EXPECT_EQ(rows[2].channels[0], "");
    EXPECT_EQ(rows[2].channels[4], "5.00 %об.");
}

TEST_F(MeJournalRowsTest, ALaterRecordOfTheSameHalfOverwritesItsCells) {
    ModbusMeJournalRecord partial = Lower(100, 1.0f, 0, 3.0f);
    partial.readings[1] = kAbsentWord;
    partial.latitude = kAbsentWord;
    const std::vector<MeJournalRow> rows = BuildMeJournalRows({Lower(100, 9.0f), partial}, false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].channels[0], "1.00 мг/м3");
    EXPECT_EQ(rows[0].channels[1], "");
    EXPECT_EQ(rows[0].coordinates, "");
}

// The mark in slot 2 of the upper half lands in channel 7 and the one in slot 1 of the lower half
// in channel 2. The other readings are present but unmarked, so their cells are empty.
TEST_F(MeJournalRowsTest, ThresholdsOnlyShowsMarkedChannels) {
    const std::vector<MeJournalRow> rows = BuildMeJournalRows(
        {Upper(200, SlotFlags(2, kUp1, 0)), Lower(200, 1.0f, SlotFlags(1, kDown1, 0))}, true);
    ASSERT_EQ(rows.size(), 1u);
    const std::array<std::string, 7> expected = {"", "2.00 мг/м3 П1(вн)", "", "", "",
                                                 "", "7.00 %об. П1"};
    EXPECT_EQ(rows[0].channels, expected);
}

// Add answers true when the record opens a new row and false when it joins the last one, so a
// caller can follow the rows as they grow. Three records with times 5, 5 and 4 leave two rows.
TEST_F(MeJournalRowsTest, BuilderTellsWhenARowStarts) {
    MeJournalRowBuilder builder(false);
    EXPECT_TRUE(builder.Add(Lower(5, 1.0f)));
    EXPECT_FALSE(builder.Add(Upper(5)));
    EXPECT_TRUE(builder.Add(Lower(4, 1.0f)));
    EXPECT_EQ(builder.Rows().size(), 2u);
}

}  // namespace
}  // namespace kavrim
