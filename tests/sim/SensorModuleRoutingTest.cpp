// SPDX-License-Identifier: GPL-3.0-or-later
// Which sensor module the detector passes a line to, and which commands each type answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SensorModuleSupport.h"
#include "core/CaseName.h"

namespace kavrim::sim::test {
namespace {

TEST_F(SensorModuleTest, OnlyTheAddressedModuleOfAMaskedChannelAnswersThroughThePassThrough) {
    // Mask 13 is binary 1101 and channel n uses bit n-1, so channels 1, 3 and 4 are fitted while 2
    // and 8 are not.
    Start(R"("common": {"SensorsMask": 13},
             "channels": [{"channel": 4, "module": {"type": "Oksik"}},
                          {"channel": 1, "module": {"type": "Elchem"}}])");
    EXPECT_EQ(Send("@RRKS"), std::nullopt);  // no channel chosen, pass-through off
    // The detector takes the channel choice while the pass-through is still off, and the choice is
    // kept for when it is switched on.
    ASSERT_TRUE(Send("@MWSW cal-pw,4"));
    EXPECT_EQ(Send("@RRKS"), std::nullopt);  // pass-through off
    ASSERT_TRUE(Send("@IWSW 1"));
    EXPECT_EQ(Send("@RRKS"), "@RAKS Oksik");
    Select(1);
    EXPECT_EQ(Send("@RRKS"), "@RAKS Elchem");
    Select(2);  // bit 1 is clear: no module there
    EXPECT_EQ(Send("@RRKS"), std::nullopt);
    // Select asserts that the choice itself is answered, so an unfitted channel is accepted and
    // the silence shows only on the module's line.
    Select(8);
    EXPECT_EQ(Send("@RRKS"), std::nullopt);
    // The detector's own commands still answer while the pass-through is on.
    EXPECT_EQ(Send("@IRID"), "@IAID 1");
    ASSERT_TRUE(Send("@IWSW 0"));
    // Channel 8 was still chosen and would be silent anyway, so a fitted channel is chosen before
    // the last check. Select also switches the pass-through back on, which is why it has to be
    // switched off a second time.
    Select(1);
    ASSERT_TRUE(Send("@IWSW 0"));
    EXPECT_EQ(Send("@RRKS"), std::nullopt);
}

TEST_F(SensorModuleTest, AChannelWithoutItsModuleStaysSilent) {
    Start(R"("channels": [{"channel": 2, "module": {"present": false}}])");
    Select(2);
    EXPECT_EQ(Send("@RRKS"), std::nullopt);
    // Channel 1 is not named in the state and still has its default module, so the silence belongs
    // to channel 2 alone.
    Select(1);
    EXPECT_TRUE(Send("@RRKS"));
}

TEST_F(SensorModuleTest, TypeFollowsTheRecordUnlessTheStateNamesOne) {
    // The fresh detector's channels 1..5: Elchem, Elchem, Oksik, TcatBrdg, Elchem.
    Start(R"("channels": [{"channel": 5, "module": {"type": "SomethingNew"}}])");
    // A type text the simulator has no command list for is still reported word for word.
    const std::vector<std::string> expected = {"Elchem", "Elchem", "Oksik", "TcatBrdg",
                                               "SomethingNew"};
    for (int channel = 1; channel <= 5; ++channel) {
        Select(channel);
        EXPECT_EQ(Value("KS"), expected[static_cast<std::size_t>(channel - 1)]);
    }
}

// One module type with lines it must answer and lines it must leave unanswered. The name labels
// the case and may differ from the type, as with Optical and OptoDyn.
struct CommandCase {
    const char* name;
    const char* type;
    std::vector<std::string> answered;
    std::vector<std::string> silent;
};

// The silent lists are mostly commands another type does answer: @RRS1 is silent for Elchem and
// answered by Semi. A module that answered every known command would therefore fail. The lists are
// samples, so a new command is checked only once it is added here.
const std::vector<CommandCase> kCommandCases = {
    {"Elchem",
     "Elchem",
     {"@RRAV", "@RRMD", "@RRK4", "@RRV1", "@RRST", "@RRDV", "@RRCA", "@RRUT", "@MRDF"},
     {"@RRWH", "@RRS1", "@RRTH", "@RRLE", "@RRPI", "@RRER", "@RRXX"}},
    {"Oksik", "Oksik", {"@RRAV", "@RRRG", "@RRK0", "@RRST"}, {"@RRRL", "@RRMD", "@RRSH"}},
    {"Semi",
     "Semi",
     {"@RRS1", "@RRS2", "@RRTH", "@RRRP", "@RRPV", "@RRRH", "@RRPW", "@RRSH", "@RRR0", "@RRLP",
      "@RRPI", "@RRA1", "@RRT0", "@RRH0"},
     {"@RRV1", "@RRV2", "@RRDW", "@RRCP", "@RRBB", "@RRAV"}},
    {"TcatBrdg",
     "TcatBrdg",
     {"@RRBB", "@RRBR", "@RRDZ", "@RRDC", "@RRWH", "@RRV1"},
     {"@RRTG", "@RRS1", "@RRTH"}},
    {"TcatPWR",
     "TcatPWR",
     {"@RRDW", "@RRCP", "@RRTH", "@RRRH", "@RRS1", "@RRR0", "@RRMP"},
     {"@RRV1", "@RRRP", "@RRPV", "@RRA1", "@RRLS"}},
    {"Optical", "OptoDyn", {"@RRLE", "@RRV1", "@RRDT"}, {"@RRAV", "@RRWH", "@RRST"}},
    {"SemiCyclAnswersTheCommonOnes",
     "SemiCycl",
     {"@RRKS", "@RRDT", "@RRC1", "@RRV2"},
     {"@RRWH", "@RRS1", "@RRAV", "@RRLE"}},
};

class ModuleCommandsTest : public SensorModuleTest,
                           public ::testing::WithParamInterface<CommandCase> {};

// Each case starts its own detector with the type on channel 1, then sends both lists through the
// pass-through. The line sent is printed on failure, since one case covers many.
TEST_P(ModuleCommandsTest, AnswersExactlyItsTypesCommands) {
    Start(std::string(R"("channels": [{"channel": 1, "module": {"type": ")") + GetParam().type +
          "\"}}]");
    Select(1);
    for (const std::string& line : GetParam().answered) {
        EXPECT_TRUE(Send(line).has_value()) << line;
    }
    for (const std::string& line : GetParam().silent) {
        EXPECT_FALSE(Send(line).has_value()) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ModuleCommandsTest, ::testing::ValuesIn(kCommandCases),
                         ::kavrim::test::CaseName());

TEST_F(SensorModuleTest, AccessCodesGuardEveryChange) {
    Start("");
    Select(1);
    const std::string before = Value("AV");
    // Picks whichever of 0 and 1 is not set now, so that a write let through by mistake would
    // change the value and the accepted write at the end is a real change.
    const std::string other = before == "1" ? "0" : "1";
    // A wrong code, an empty one and a missing one all end in silence, and the same holds for the
    // two @CS commands below.
    EXPECT_EQ(Send("@WCAV wrong," + other), std::nullopt);
    EXPECT_EQ(Send("@WCAV ," + other), std::nullopt);
    EXPECT_EQ(Send("@WCAV"), std::nullopt);
    EXPECT_EQ(Send("@CSC1 wrong,5"), std::nullopt);
    EXPECT_EQ(Send("@CSMC wrong,1"), std::nullopt);
    EXPECT_EQ(Send("@WMMC cal-pw,1"), std::nullopt);  // the factory load takes the maker's
    // Silence alone does not prove that nothing was stored, so the setting is read again after the
    // refusals.
    EXPECT_EQ(Value("AV"), before);
    EXPECT_EQ(Protected("@WCAV", other), "@RAAV " + other);
    EXPECT_EQ(Value("AV"), other);
}

TEST_F(SensorModuleTest, WritesCheckTheirValues) {
    Start("");
    Select(1);
    // Sets a known value first, so that the answer to the refused 9 can be told from a default.
    EXPECT_EQ(Protected("@WCAV", "0"), "@RAAV 0");
    EXPECT_EQ(Protected("@WCAV", "9"), "@RAAV 0");  // not taken: the setting it keeps
    EXPECT_EQ(Protected("@WCMD", "6"), "@RAMD 6");
    EXPECT_EQ(Protected("@WCMD", "5"), "@RAMD 6");
    // A wrong number of values is met with silence, while a single bad value above is answered
    // with the setting kept.
    EXPECT_EQ(Protected("@WCAV", "0,1"), std::nullopt);  // one value too many
    EXPECT_EQ(Protected("@WCK2", "0.25"), "@RAK2 0.25");
    EXPECT_EQ(Value("K2"), "0.25");
    EXPECT_EQ(Protected("@WCUT", "ppm"), "@RAUT ppm");
    // Units are checked against known names: the unknown one leaves ppm from the line before in
    // place.
    EXPECT_EQ(Protected("@WCUT", "furlongs"), "@RAUT ppm");
    EXPECT_EQ(Protected("@WCCA", "630-08-0"), "@RACA 630-08-0");
    EXPECT_EQ(Protected("@WCKS", "Semi"), std::nullopt);  // the type is read only
}

TEST_F(SensorModuleTest, MultiValueWritesNeedAllTheirValues) {
    Start(R"("channels": [{"channel": 1, "module": {"type": "TcatPWR"}}])");
    Select(1);
    // PI takes three values, so two are not stored in part but leave the command unanswered.
    EXPECT_EQ(Protected("@WCPI", "12,150"), std::nullopt);
    EXPECT_EQ(Protected("@WCPI", "12,150,1"), "@RAPI 12,150,1");
    EXPECT_EQ(Value("PI"), "12,150,1");
    EXPECT_EQ(Protected("@WCCP", "100,10000,200,2"), "@RACP 100,10000,200,2");
    // The list is judged value by value: the first and fourth places come back as sent, while 7
    // and 0 in the second and third come back as 0 and 6.
    EXPECT_EQ(Protected("@WCLP", "2,7,0,9"), "@RALP 2,0,6,9");  // quantity 7 is none it knows
    EXPECT_EQ(Protected("@WCLS", "1,0"), "@RALS 1,0");
}

}  // namespace
}  // namespace kavrim::sim::test
