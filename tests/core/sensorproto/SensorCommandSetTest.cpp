// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor commands on a scripted text link: what goes out, what comes back, and what a
// failure leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedTextLink.h"
#include "core/sensorproto/SensorCommandSet.h"

namespace kavrim::test {
namespace {

using P = SensorParameter;

// Runs the sensor commands against a scripted TCP link and checks the lines sent, the values taken
// from the answers and the result when an answer does not fit. An answer must be queued with
// AnswerLine before the command that consumes it, because the command finishes within the call.
// The reply object is shared by the steps of a test and is filled by the commands. Sent returns
// the lines written since the link was attached, so a test with several commands sees them all in
// order.
class SensorCommandSetTest : public ScriptedTextLinkTest {
  protected:
    void SetUp() override { UseLink(Link::kTcp); }

    // The lines written, without CR LF.
    std::vector<std::string> Sent() const {
        std::vector<std::string> lines;
        // Repeated attempts are separate writes and show up as separate lines here.
        for (const auto& write : link_->Writes()) {
            std::string line(write.bytes.begin(), write.bytes.end());
            // Each command ends in CR LF, and the last two bytes are cut so that expectations hold
            // only the text.
            lines.push_back(line.substr(0, line.size() - 2));
        }
        return lines;
    }

    // Works on the base fixture's master, which is constructed before it and receives its link
    // later, in SetUp.
    SensorCommandSet commands_{master_};
    SensorReply reply_;
};

TEST_F(SensorCommandSetTest, WriteSendsTheAccessCodeAndTakesTheAnswer) {
    AnswerLine("@RAAV 1");
    const std::vector<std::string> values = {"1"};
    ASSERT_TRUE(commands_.Write({P::AV}, "A", values, false, reply_));
    EXPECT_EQ(Sent(), std::vector<std::string>{"@WCAV A,1"});
    EXPECT_EQ(reply_.values, std::vector<std::string>{"1"});
    EXPECT_FALSE(reply_.error);
}

// The third field of the read allows an error answer. The call then succeeds with error set, and
// the value is what follows "@ERDT 63,".
TEST_F(SensorCommandSetTest, ReadWithErrorTakesTheFaultFlags) {
    AnswerLine("@ERDT 63,0000000000000101");
    ASSERT_TRUE(commands_.Read({P::DT, 1, true}, false, reply_));
    EXPECT_TRUE(reply_.error);
    EXPECT_EQ(reply_.values, std::vector<std::string>{"0000000000000101"});
}

// The same answer as above, but the read does not allow errors, so it counts as a wrong answer.
TEST_F(SensorCommandSetTest, ErrorAnswerFailsAReadWithoutTheErrorPrefix) {
    AnswerLine("@ERDT 63,0000000000000101");
    EXPECT_FALSE(commands_.Read({P::DT}, false, reply_));
}

// An error answer is not split by the value count: three values were asked for, yet the reply
// holds the one text after the prefix.
TEST_F(SensorCommandSetTest, MultiValueErrorAnswerIsOneFaultValue) {
    AnswerLine("@ERDW 63,1");
    ASSERT_TRUE(commands_.Read({P::DW, 3, true}, false, reply_));
    EXPECT_TRUE(reply_.error);
    EXPECT_EQ(reply_.values, std::vector<std::string>{"1"});
}

TEST_F(SensorCommandSetTest, ReadOfThreeValuesAnsweredWithTwoFails) {
    AnswerLine("@RAPI 100,50");
    EXPECT_FALSE(commands_.Read({P::PI, 3}, false, reply_));
}

// Splitting stops once the last field is reached, so "1,9" stays whole there and the read
// succeeds.
TEST_F(SensorCommandSetTest, FourValueReadKeepsTheFifthInTheLast) {
    AnswerLine("@RACP 100,10000,200,1,9");
    ASSERT_TRUE(commands_.Read({P::CP, 4}, false, reply_));
    EXPECT_EQ(reply_.values, (std::vector<std::string>{"100", "10000", "200", "1,9"}));
}

// With one value expected nothing is split, and the comma is kept as part of the text.
TEST_F(SensorCommandSetTest, OneValueReadKeepsCommas) {
    AnswerLine("@RATH 400.5,380.25");
    ASSERT_TRUE(commands_.Read({P::TH}, false, reply_));
    EXPECT_EQ(reply_.values, std::vector<std::string>{"400.5,380.25"});
}

TEST_F(SensorCommandSetTest, CalibrationSplitsItsAnswer) {
    AnswerLine("@RAR0 1250.5,1190.0");
    const std::vector<std::string> values = {"23"};
    // One value is sent and two are expected back; the last number makes the answer split into
    // "1250.5" and "1190.0".
    ASSERT_TRUE(commands_.Write({P::R0, 1, 2}, "A", values, false, reply_));
    EXPECT_EQ(Sent(), std::vector<std::string>{"@CSR0 A,23"});
    EXPECT_EQ(reply_.values, (std::vector<std::string>{"1250.5", "1190.0"}));
}

TEST_F(SensorCommandSetTest, EmptyAccessCodeOrValueSendsNothing) {
    const std::vector<std::string> one = {"1"};
    const std::vector<std::string> empty = {""};
    EXPECT_FALSE(commands_.Write({P::AV}, "", one, false, reply_));
    EXPECT_FALSE(commands_.Write({P::AV}, "A", empty, false, reply_));
    IntlogLine line;
    EXPECT_FALSE(commands_.ReadIntlogLine("", false, line));
    // Checked after three refused calls: each returned false before anything was written.
    EXPECT_TRUE(Sent().empty());

    // The channel selection goes out all the same, with nothing before the comma.
    AnswerLine("@RASW 3");
    EXPECT_TRUE(commands_.SelectChannel("", 3, false));
    EXPECT_EQ(Sent(), std::vector<std::string>{"@MWSW ,3"});
}

// The write is declared with three values and gets two, so it is refused before the link is used.
TEST_F(SensorCommandSetTest, WrongNumberOfValuesSendsNothing) {
    const std::vector<std::string> two = {"1", "2"};
    EXPECT_FALSE(commands_.Write({P::PI, 3, 3}, "A", two, false, reply_));
    EXPECT_TRUE(Sent().empty());
}

// The answer is well formed but starts with the prefix of AV, not RG, so it must not confirm the
// write.
TEST_F(SensorCommandSetTest, AnswerOfAnotherCodeFails) {
    AnswerLine("@RAAV 1");
    const std::vector<std::string> values = {"1"};
    EXPECT_FALSE(commands_.Write({P::RG}, "A", values, false, reply_));
}

TEST_F(SensorCommandSetTest, IdentifyTakesTheUnitAndRefusesAnEmptyOne) {
    std::uint8_t unit = 0;
    AnswerLine("@IAID 17");
    ASSERT_TRUE(commands_.Identify(false, unit));
    EXPECT_EQ(unit, 17);
    AnswerLine("@IAID");
    // A value other than the 17 already read, to show that a failed call leaves the caller's
    // variable as it was.
    unit = 9;
    EXPECT_FALSE(commands_.Identify(false, unit));
    EXPECT_EQ(unit, 9);
}

// Log lines carry no answer prefix, so any text passes unless it is blank or starts with "@". The
// same request is sent each time, and false from the call is the sign to stop.
TEST_F(SensorCommandSetTest, IntlogLineTakesAnyAnswerUntilTheEndLine) {
    IntlogLine line;
    AnswerLine("1.5;2.5;3.5");
    ASSERT_TRUE(commands_.ReadIntlogLine("A", false, line));
    EXPECT_EQ(line.values[2], "3.5");
    AnswerLine("@RAL1 END");
    EXPECT_FALSE(commands_.ReadIntlogLine("A", false, line));
    AnswerLine("");
    EXPECT_FALSE(commands_.ReadIntlogLine("A", false, line));
    // Three calls gave three lines: with the flag false, even the failed reads were not repeated.
    EXPECT_EQ(Sent(), std::vector<std::string>(3, "@WCL1 A,1"));
}

// Each service command expects an answer code of its own, for example @IASW for @IWSW and @RAMC
// for @WMMC. An empty password still goes out, as ",1".
TEST_F(SensorCommandSetTest, ServiceCommandsCheckTheirAnswers) {
    AnswerLine("@IASW 1");
    EXPECT_TRUE(commands_.SwitchPassThrough(true, false));
    AnswerLine("@RAMC 1");
    EXPECT_TRUE(commands_.LoadFactorySettings("", false));
    AnswerLine("@RAXX 1");
    EXPECT_FALSE(commands_.SaveFactorySettings("A", false));
    ModuleData data;
    AnswerLine("@MADF 1,SN1,12.5");
    ASSERT_TRUE(commands_.ReadModuleData(false, data));
    EXPECT_EQ(data.serials[0], "SN1");
    EXPECT_EQ(data.values[0], "12.5");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"@IWSW 1", "@WMMC ,1", "@CSMC A,1", "@MRDF"}));
}

TEST_F(SensorCommandSetTest, SilentSensorFailsAfterTheRetries) {
    // One silence is queued for each expected attempt: with the flag true a single read is sent
    // three times before it fails.
    link_->Silence();
    link_->Silence();
    link_->Silence();
    EXPECT_FALSE(commands_.Read({P::KS}, true, reply_));
    EXPECT_EQ(Sent(), std::vector<std::string>(3, "@RRKS"));
}

}  // namespace
}  // namespace kavrim::test
