// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor modules on the wire, spoken to with the tool's own sensor command set, and the
// request trace of their exchanges.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "DetectorFixture.h"
#include "core/sensorproto/SensorCommandSet.h"

namespace kavrim::sim::test {
namespace {

using P = SensorParameter;

// The fixture runs the detector with its request trace switched on and talks to it through the
// tool's own command set. A test calls StartTraced first, because commands is null until then.
class SensorModuleLinkTest : public DetectorFixture {
  protected:
    void StartTraced(const std::string& state) {
        SimOptions options = TestOptions();
        options.traceFile = dir.File("trace.jsonl");
        Start(state, options);
        // Built after Start because it dereferences master, which has to exist by then.
        commands = std::make_unique<SensorCommandSet>(*master);
    }

    std::unique_ptr<SensorCommandSet> commands;
    SensorReply reply;
};

TEST_F(SensorModuleLinkTest, ToolReadsWritesAndCalibratesThroughThePassThrough) {
    // 13 is binary 1101, so bits 0, 2 and 3 mark channels 1, 3 and 4 as fitted. Without bit 3 the
    // module on channel 4 would stay silent.
    StartTraced(R"({"calibration_password": "cal-pw", "common": {"SensorsMask": 13},
                    "channels": [{"channel": 4, "module": {"type": "Semi"}}]})");
    ASSERT_TRUE(commands->SwitchPassThrough(true, false));
    ASSERT_TRUE(commands->SelectChannel("cal-pw", 4, false));
    ASSERT_TRUE(commands->Read({P::KS}, false, reply));
    EXPECT_EQ(reply.values, std::vector<std::string>{"Semi"});
    ASSERT_TRUE(commands->Read({P::S1}, false, reply));
    ASSERT_TRUE(commands->Read({P::PV, 3}, false, reply));
    ASSERT_TRUE(commands->Read({P::LP, 4}, false, reply));
    // The number after the parameter is how many values the answer holds, here four for LP.
    EXPECT_EQ(reply.values, (std::vector<std::string>{"3", "0", "5", "19"}));

    const std::vector<std::string> pid = {"90", "40", "1"};
    ASSERT_TRUE(commands->Write({P::PI, 3, 3}, "cal-pw", pid, false, reply));
    EXPECT_EQ(reply.values, pid);
    // The module meets a wrong code with silence, not an error line, so the write fails for want
    // of an answer.
    EXPECT_FALSE(commands->Write({P::PI, 3, 3}, "wrong", pid, false, reply));
    const std::vector<std::string> temperature = {"23"};
    // One value goes out and two come back, so the counts sent and expected differ here, unlike PI
    // with three and three.
    ASSERT_TRUE(commands->Write({P::R0, 1, 2}, "cal-pw", temperature, false, reply));
    ASSERT_EQ(reply.values.size(), 2u);

    IntlogLine line;
    ASSERT_TRUE(commands->ReadIntlogLine("cal-pw", false, line));
    EXPECT_EQ(line.values[0], "LOG");

    // Every exchange is traced, the access codes hidden.
    const std::vector<std::string> trace = ReadLines(dir.File("trace.jsonl"));
    // Two lines for the switch and the channel choice, four reads, three writes and one log line.
    // The indexes below follow that order, so another exchange above shifts them.
    ASSERT_EQ(trace.size(), 10u);
    EXPECT_EQ(nlohmann::json::parse(trace[1])["request"], "@MWSW ***,4");
    EXPECT_EQ(nlohmann::json::parse(trace[6])["request"], "@WCPI ***,90,40,1");
    EXPECT_EQ(nlohmann::json::parse(trace[6])["answer"], "@RAPI 90,40,1");
    EXPECT_TRUE(nlohmann::json::parse(trace[7])["answer"].is_null());
}

TEST_F(SensorModuleLinkTest, LateModuleIsWaitedForWithinTheAnswerTime) {
    StartTraced(R"({"channels": [{"channel": 1, "module": {"answer_delay_ms": 300}}]})");
    ASSERT_TRUE(commands->SwitchPassThrough(true, false));
    ASSERT_TRUE(commands->SelectChannel("", 1, false));
    ASSERT_TRUE(commands->Read({P::DT}, false, reply));
    const std::vector<std::string> trace = ReadLines(dir.File("trace.jsonl"));
    ASSERT_EQ(trace.size(), 3u);
    // Only the DT read, the third exchange, reaches the slow module. The detector answers the
    // channel choice itself, so that line carries no delay.
    EXPECT_EQ(nlohmann::json::parse(trace[2])["delay_ms"], 300);
    EXPECT_FALSE(nlohmann::json::parse(trace[1]).contains("delay_ms"));
}

}  // namespace
}  // namespace kavrim::sim::test
