// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "JournalTestSupport.h"
#include "core/base/Cp1251.h"
#include "core/journals/EventMessages.h"
#include "core/journals/JournalCsv.h"
#include "support/TemporaryFolder.h"

namespace kavrim {
namespace {

using test::Bits;
using test::SlotFlags;

using test::ReadFile;

// The tests compare the CSV export of the event and measurement journals with exact expected
// contents, both as strings in memory and as saved files. The fixture holds one small sample of
// each journal, newest first, and fixes the time zone to UTC, since the exported times are local.
// The expected text is written in UTF-8 and converted where needed, because the export itself is
// in code page 1251.
class JournalCsvTest : public test::TemporaryFolderTest {
  protected:
    const test::ScopedTimeZone utc_{"UTC"};

    // Newest first, as copied from the engine.
    const SensorJournalContent events_ = {
        {1700000100, kEventChannelFault, 0, 1},
        {1700000000, kEventPowerOff, 1699999000, 0},
    };
    // The first two records share one time and are the two halves of one measurement, channels 5
    // to 8 and channels 1 to 4, so they must come out as a single line. The third has no second
    // half, and its other cells stay empty. The reading 8.0 of the eighth channel has no column in
    // the export.
    const SensorMeJournalContent measurements_ = {
        test::MeRecord({.time = 1700000100,
                        .readings = {Bits(5.0f), Bits(6.0f), Bits(7.0f), Bits(8.0f)},
                        .flags = me_journal::kChannels5To8Flag | SlotFlags(0, 0, 3)}),
        test::MeRecord({.time = 1700000100,
                        .readings = {Bits(0.5f), kAbsentWord, Bits(20.0f)},
                        .flags = SlotFlags(2, me_journal::kUpper2, 1) | me_journal::kGlonassFlag,
                        .latitude = Bits(55.75f),
                        .longitude = Bits(37.62f)}),
        test::MeRecord({.time = 1700000000, .readings = {Bits(1.0f)}}),
    };
};

TEST_F(JournalCsvTest, EventJournalBytesInBothOrders) {
    // The header is given as raw code page 1251 bytes, so this check does not rest on the
    // conversion function being right.
    const std::string header =
        "\xC4\xE0\xF2\xE0/\xE2\xF0\xE5\xEC\xFF;\xD1\xEE\xE1\xFB\xF2\xE8\xE5\r\n";
    const std::string newer = "2023.11.14 22:15:00;" + Utf8ToCp1251("Канал 1 неисправен") + "\r\n";
    // Power off shows the moment carried in p1.
    const std::string older = "2023.11.14 21:56:40;" + Utf8ToCp1251("Питание выключено") + "\r\n";
    EXPECT_EQ(EventJournalCsv(events_, JournalOrder::NewestFirst), header + newer + older);
    EXPECT_EQ(EventJournalCsv(events_, JournalOrder::OldestFirst), header + older + newer);
    // An empty journal still gives the header line.
    EXPECT_EQ(EventJournalCsv({}, JournalOrder::OldestFirst), header);
}

TEST_F(JournalCsvTest, MeasurementJournalLinesInBothOrders) {
    const std::string header =
        "Дата/время;Канал 1;Канал 2;Канал 3;Канал 4;Канал 5;Канал 6;Канал 7;Координаты\r\n";
    // Readings show three significant digits, so 0.5, 20 and 5 become 0.500, 20.0 and 5.00. The
    // longitude ends in 619999 because 37.62 has no exact float value, while 55.75 has one.
    const std::string newer =
        "2023.11.14 22:15:00;0.500 %об.;;20.0 мг/м3 П2;;5.00 ppm;6.00 %об.;7.00 %об.;"
        "55.750000, 37.619999 (ГЛОНАСС)\r\n";
    const std::string older = "2023.11.14 22:13:20;1.00 %об.;;;;;;;\r\n";

    const std::string newestFirst = MeJournalCsv(measurements_, false, JournalOrder::NewestFirst);
    EXPECT_EQ(newestFirst, Utf8ToCp1251(header + newer + older));
    EXPECT_EQ(Cp1251ToUtf8(newestFirst), header + newer + older);
    EXPECT_EQ(newestFirst.substr(0, 11), "\xC4\xE0\xF2\xE0/\xE2\xF0\xE5\xEC\xFF;");
    // The order is turned by whole lines: the two records that share a time stay joined in this
    // direction too.
    EXPECT_EQ(Cp1251ToUtf8(MeJournalCsv(measurements_, false, JournalOrder::OldestFirst)),
              header + older + newer);
}

TEST_F(JournalCsvTest, MeasurementJournalThresholdsOnlyEmptiesUnmarkedCells) {
    // Only the third reading of this record carries a mark. The 0.5 of channel 1 is emptied, but
    // the line, its time and its coordinates stay.
    const SensorMeJournalContent marked = {measurements_[1]};
    EXPECT_EQ(Cp1251ToUtf8(MeJournalCsv(marked, true, JournalOrder::NewestFirst)),
              "Дата/время;Канал 1;Канал 2;Канал 3;Канал 4;Канал 5;Канал 6;Канал 7;Координаты\r\n"
              "2023.11.14 22:15:00;;;20.0 мг/м3 П2;;;;;55.750000, 37.619999 (ГЛОНАСС)\r\n");
}

TEST_F(JournalCsvTest, SavedFilesHoldExactlyTheExport) {
    const std::filesystem::path events = dir_ / std::string(kEventJournalFileName);
    const std::filesystem::path measurements = dir_ / std::string(kMeJournalFileName);
    ASSERT_TRUE(SaveEventJournalCsv(events, events_, JournalOrder::OldestFirst));
    ASSERT_TRUE(SaveMeJournalCsv(measurements, measurements_, false, JournalOrder::NewestFirst));
    // The files are compared with the strings of the export functions, whose contents the tests
    // above check, so what is left to show here is that saving adds or changes no byte.
    EXPECT_EQ(ReadFile(events), EventJournalCsv(events_, JournalOrder::OldestFirst));
    EXPECT_EQ(ReadFile(measurements),
              MeJournalCsv(measurements_, false, JournalOrder::NewestFirst));

    // Saving again replaces the file whole.
    ASSERT_TRUE(SaveEventJournalCsv(events, {}, JournalOrder::OldestFirst));
    EXPECT_EQ(ReadFile(events), EventJournalCsv({}, JournalOrder::OldestFirst));
}

TEST_F(JournalCsvTest, UnwritablePathReportsFailure) {
    EXPECT_FALSE(SaveEventJournalCsv(dir_ / "missing" / "evjournal.csv", events_,
                                     JournalOrder::NewestFirst));
    EXPECT_FALSE(SaveMeJournalCsv(dir_ / "missing" / "mejournal.csv", measurements_, false,
                                  JournalOrder::NewestFirst));
    // A failed save must not create the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

}  // namespace
}  // namespace kavrim
