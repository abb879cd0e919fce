// SPDX-License-Identifier: GPL-3.0-or-later
// The read codes, write codes, re-read plans and channel selection of the sensor operations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CaseName.h"
#include "core/sensorproto/SensorChannelSelection.h"
#include "core/sensorproto/SensorCodeNames.h"
#include "core/sensorproto/SensorReadCodes.h"
#include "core/sensorproto/SensorWriteCodes.h"

namespace kavrim::test {
namespace {

using test::PrintTo;
using P = SensorParameter;

// Checks the tables that turn numeric codes, sensor types and typed texts into sensor reads and
// writes, with no link involved. Reads are flattened to short texts by Codes and planned writes by
// Describe, so whole plans compare as lists of strings. In the read texts a digit above 1 is the
// number of values and "!" marks a read that accepts an error answer: "DW3!" is DW with three
// values and errors allowed. The remaining tests cover the choice of a channel from a bit mask and
// the writes that empty the log.
std::vector<std::string> Codes(std::span<const SensorRead> reads) {
    std::vector<std::string> codes;
    for (const SensorRead& read : reads) {
        // A single value adds no digit, so "K0" is the code K0 itself, whereas "R02" is the code
        // R0 read with two values.
        codes.push_back(std::string(CodeOf(read.parameter)) +
                        (read.values > 1 ? std::to_string(read.values) : "") +
                        (read.withError ? "!" : ""));
    }
    return codes;
}

TEST(ReadCodesTest, EveryCodeReadsItsParameter) {
    const std::vector<std::string> expected = {
        "V1", "V2", "C1", "C2",  "AV", "RG", "RL", "BS",  "SB",  "IZ",  "RS", "MD", "FS",
        "U0", "KK", "UL", "K0",  "WH", "BB", "BR", "DZ",  "DC",  "TG",  "A1", "KT", "T0",
        "H0", "MG", "MP", "PI3", "S1", "S2", "R0", "LP4", "R02", "CP4", "LE"};
    // The list is indexed by the code from 0, so its order is the numbering. Only the first read
    // is compared, because code 16 gives five.
    for (std::int32_t code = 0; code <= kLastSensorReadCode; ++code) {
        EXPECT_EQ(Codes(ReadsOfReadCode(code)).front(), expected[static_cast<std::size_t>(code)])
            << "code " << code;
    }
    // One code stands for all five coefficients, which are read one by one in the order K0 to K4.
    EXPECT_EQ(Codes(ReadsOfReadCode(16)), (std::vector<std::string>{"K0", "K1", "K2", "K3", "K4"}));
    EXPECT_TRUE(ReadsOfReadCode(-1).empty());
    // 36 is the last read code; numbers on either side of the range give no reads instead of a
    // failure.
    EXPECT_TRUE(ReadsOfReadCode(37).empty());
}

TEST(RereadPlanTest, ReadsWhatTheTypesPanelsShow) {
    // The order counts as well as the content, since whole lists are compared. In this plan only
    // ST accepts an error answer.
    EXPECT_EQ(Codes(RereadReads(SensorType::Oksik)),
              (std::vector<std::string>{"AV", "RG", "K0", "K1", "K2", "K3", "K4", "C1", "C2", "V1",
                                        "V2", "DT", "DV", "ST!"}));
    EXPECT_EQ(Codes(RereadReads(SensorType::TcatPWR)),
              (std::vector<std::string>{"WH", "TG", "KT", "MG", "MP", "CP4", "PI3", "C1", "C2",
                                        "S1", "S2", "R02", "LP4", "DT!", "TH2!", "RH2!", "DW3!"}));
    // For these two types only the length is pinned, so swapping one read for another would go
    // unnoticed here.
    EXPECT_EQ(Codes(RereadReads(SensorType::Semi)).size(), 23u);
    EXPECT_EQ(Codes(RereadReads(SensorType::Elchem)).size(), 24u);
    EXPECT_EQ(Codes(RereadReads(SensorType::TcatBrdg)).back(), "DV");
    // These types have no re-read plan, and callers must cope with an empty list.
    for (const SensorType type :
         {SensorType::SemiCycl, SensorType::OptoDyn, SensorType::PID, SensorType::Other}) {
        EXPECT_TRUE(RereadReads(type).empty());
    }
    EXPECT_EQ(Codes(SensorParameterReads()),
              (std::vector<std::string>{"CA", "KS", "UT", "V1", "C1", "V2", "C2"}));
}

// One request, a write code with its value texts, and the commands it must become. An empty plan
// means the code leads to no parameter write.
struct PlanCase {
    const char* name;
    SensorWriteRequest request;
    // The commands as "<code>:<values>" with the values joined by "|".
    std::vector<std::string> plan;
};

// Each command becomes one text, which keeps one command with three values ("PI:10|200|0") apart
// from several commands with one value each ("K0:1", "K1:2").
std::vector<std::string> Describe(const std::vector<PlannedSensorWrite>& plan) {
    std::vector<std::string> described;
    for (const PlannedSensorWrite& write : plan) {
        std::string text = std::string(CodeOf(write.write.parameter)) + ":";
        for (std::size_t i = 0; i < write.values.size(); ++i) {
            text += (i > 0 ? "|" : "") + write.values[i];
        }
        described.push_back(text);
    }
    return described;
}

// Surplus values are dropped: code 5 takes "1" of {"1", "9"}. Code 17 spreads its five values over
// five writes and keeps an empty one in its place as "K2:", so the later values do not shift. Code
// 38 rewrites its number: reading "12,34" stops at the comma and gives "12.0", and "abc" gives
// "0.0".
const std::vector<PlanCase> kPlanCases = {
    {"PlainWriteTakesValueOne", {5, {"1", "9"}}, {"AV:1"}},
    {"CalibrationTakesTheConcentration", {3, {"20"}}, {"C1:20"}},
    {"PidTakesThreeValues", {30, {"10", "200", "0", "x"}}, {"PI:10|200|0"}},
    {"StabilisationTakesFour", {36, {"100", "10000", "200", "1", "x"}}, {"CP:100|10000|200|1"}},
    {"LogStartTakesTwo", {37, {"0", "1", "x"}}, {"LS:0|1"}},
    {"CoefficientsAreFiveWrites",
     {17, {"1", "2", "", "4", "5"}},
     {"K0:1", "K1:2", "K2:", "K3:4", "K4:5"}},
    {"LowerExplosiveLimitStopsAtTheComma", {38, {"12,34"}}, {"LE:12.0"}},
    {"LowerExplosiveLimitOfNoNumberIsZero", {38, {"abc"}}, {"LE:0.0"}},
    {"TemperatureCalibration", {35, {"23"}}, {"R0:23"}},
    {"ChannelSelectionIsNoParameterWrite", {39, {"2"}}, {}},
    {"CodeZeroWritesNothing", {0, {"1"}}, {}},
    {"CodeFortyWritesNothing", {40, {"1"}}, {}},
};

class WritePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(WritePlanTest, PlansTheCommands) {
    EXPECT_EQ(Describe(PlanSensorWrites(GetParam().request)), GetParam().plan);
}

INSTANTIATE_TEST_SUITE_P(Codes, WritePlanTest, ::testing::ValuesIn(kPlanCases), CaseName());

TEST(WriteCodesTest, EveryCodeWritesItsParameterWithItsVerb) {
    // Write codes start at 1, hence the index code - 1. Up to 36 they are the read codes plus one
    // (AV is read by 4 and written by 5); LS then takes 37 and moves LE to 38.
    const std::vector<std::string> expected = {
        "V1", "V2", "C1", "C2", "AV", "RG", "RL", "BS", "SB", "IZ", "RS", "MD", "FS",
        "U0", "KK", "UL", "K0", "WH", "BB", "BR", "DZ", "DC", "TG", "A1", "KT", "T0",
        "H0", "MG", "MP", "PI", "S1", "S2", "R0", "LP", "R0", "CP", "LS", "LE"};
    for (std::int32_t code = 1; code <= 38; ++code) {
        const SensorWriteCode* entry = FindSensorWriteCode(code);
        // The entry is used through the pointer right after, so a missing code has to end the test
        // here.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(CodeOf(entry->write.parameter), expected[static_cast<std::size_t>(code - 1)]);
        EXPECT_NE(InfoOf(entry->write.parameter).writeVerb, SensorWriteVerb::kNone);
        EXPECT_EQ(entry->write.valuesSent, InfoOf(entry->write.parameter).writeValues);
    }
    // Codes 33 and 35 both write R0 and differ in the number of values expected back, 2 against 4.
    EXPECT_EQ(FindSensorWriteCode(33)->write.valuesAnswered, 2);
    EXPECT_EQ(FindSensorWriteCode(35)->write.valuesAnswered, 4);
    EXPECT_EQ(FindSensorWriteCode(39)->kind, SensorWriteKind::kChannelSelection);
}

// The decision rests on the kind of write and the value answered. For kHeating "2" empties the
// log, while "0" and the non-numeric "off" do not; a plain write leaves the log alone even when
// the answer is "1".
TEST(WriteCodesTest, HeatingWritesEmptyTheLogAsTheirAnswersSay) {
    EXPECT_TRUE(WriteEmptiesIntlog(SensorWriteKind::kHeating, {false, {"2"}}));
    EXPECT_FALSE(WriteEmptiesIntlog(SensorWriteKind::kHeating, {false, {"0"}}));
    EXPECT_FALSE(WriteEmptiesIntlog(SensorWriteKind::kHeating, {false, {"off"}}));
    EXPECT_TRUE(WriteEmptiesIntlog(SensorWriteKind::kHeatingTemperature, {false, {"400"}}));
    EXPECT_FALSE(WriteEmptiesIntlog(SensorWriteKind::kPlain, {false, {"1"}}));
}

// The index counts the set bits from bit 0 up, and the result is the bit's position plus one. In
// 0b1101 bits 0, 2 and 3 are set, so indexes 0, 1 and 2 give 1, 3 and 4. When the set bits run
// out, or the index is negative, the result is 5.
TEST(ChannelSelectionTest, WalksBitsZeroToThree) {
    constexpr std::uint32_t kBits023 = 0b1101;
    EXPECT_EQ(SensorChannelNumber(kBits023, 0), 1);
    EXPECT_EQ(SensorChannelNumber(kBits023, 1), 3);
    EXPECT_EQ(SensorChannelNumber(kBits023, 2), 4);
    EXPECT_EQ(SensorChannelNumber(kBits023, 3), 5);
    EXPECT_EQ(SensorChannelNumber(0b0011, 2), 5);
    EXPECT_EQ(SensorChannelNumber(0b1111111, 4), 5);  // bits above 3 are not walked
    EXPECT_EQ(SensorChannelNumber(0b1000, 0), 4);
    EXPECT_EQ(SensorChannelNumber(0, 0), 5);
    EXPECT_EQ(SensorChannelNumber(0b1111, -1), 5);
}

// The channel lists offer the mask's channels; those past the fourth one of the mask that the
// selection cannot reach are marked.
TEST(ChannelSelectionTest, EntriesAreTheMasksChannelsWithWhetherTheSelectionReachesThem) {
    using E = SensorChannelEntry;
    const struct {
        std::uint32_t mask;
        std::vector<SensorChannelEntry> entries;
    } cases[] = {
        {0, {}},
        {0b0010110, {E{0, 2, true}, E{1, 3, true}, E{2, 5, true}}},
        {0b1111111,
         {E{0, 1, true}, E{1, 2, true}, E{2, 3, true}, E{3, 4, true}, E{4, 5, true}, E{5, 6, false},
          E{6, 7, false}}},
        {0b1010101, {E{0, 1, true}, E{1, 3, true}, E{2, 5, true}, E{3, 7, false}}},
        {0b11110000, {E{0, 5, true}, E{1, 6, false}, E{2, 7, false}}},  // bit 7: no channel
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SensorChannelEntries(c.mask), c.entries) << c.mask;
    }
}

// The typed position "3" becomes index 2. Zero, an empty text and a number too large to hold all
// give -1, an index for which SensorChannelNumber returns 5.
TEST(ChannelSelectionTest, WriteCodeThirtyNineCountsPositionsFromOne) {
    EXPECT_EQ(ChannelSelectionIndex({39, {"3"}}), 2);
    EXPECT_EQ(ChannelSelectionIndex({39, {"0"}}), -1);
    EXPECT_EQ(ChannelSelectionIndex({39, {""}}), -1);
    EXPECT_EQ(ChannelSelectionIndex({39, {"99999999999999999999"}}), -1);
}

// A typed code brings its own value count and error flag: "CP" alone reads four values. "R02" is
// accepted but "DT2" is not, so a digit cannot be added to any code at will. Matching is
// case-sensitive, as "th" shows.
TEST(TypedCodesTest, ReadsOfWhatAUserTypes) {
    EXPECT_EQ(Codes(ReadsOfTypedCode("DT")), std::vector<std::string>{"DT!"});
    EXPECT_EQ(Codes(ReadsOfTypedCode("PV")), std::vector<std::string>{"PV3"});
    EXPECT_EQ(Codes(ReadsOfTypedCode("TH2")), std::vector<std::string>{"TH2!"});
    EXPECT_EQ(Codes(ReadsOfTypedCode("R02")), std::vector<std::string>{"R02"});
    EXPECT_EQ(Codes(ReadsOfTypedCode("CP")), std::vector<std::string>{"CP4"});
    EXPECT_EQ(Codes(ReadsOfTypedCode("K")).size(), 5u);
    for (const char* unknown : {"DT2", "LS", "XX", "", "th", "K5"}) {
        EXPECT_TRUE(ReadsOfTypedCode(unknown).empty()) << unknown;
    }
}

TEST(TypedCodesTest, WriteCodesOfWhatAUserTypes) {
    EXPECT_EQ(WriteCodeOfTypedCode("AV"), 5);
    EXPECT_EQ(WriteCodeOfTypedCode("C1"), 3);
    EXPECT_EQ(WriteCodeOfTypedCode("BB"), 19);
    // "R0" and "R02" lead to the two separate write codes of the same parameter.
    EXPECT_EQ(WriteCodeOfTypedCode("R0"), 33);
    EXPECT_EQ(WriteCodeOfTypedCode("R02"), 35);
    EXPECT_EQ(WriteCodeOfTypedCode("K"), 17);
    EXPECT_EQ(WriteCodeOfTypedCode("LE"), 38);
    EXPECT_EQ(WriteCodeOfTypedCode("LS"), 37);
    EXPECT_EQ(WriteCodeOfTypedCode("K2"), std::nullopt);  // coefficients go five at a time
    for (const char* none : {"DT", "KS", "TH2", "CA", "XX"}) {
        EXPECT_EQ(WriteCodeOfTypedCode(none), std::nullopt) << none;
    }
}

}  // namespace
}  // namespace kavrim::test
