// SPDX-License-Identifier: GPL-3.0-or-later
// How operations start, as the operation table says: from which engine states, whether the
// running worker is stopped, whether the records start over, whether inputs are stored, and
// when the running calibration loop is offered the inputs instead.

#include <gtest/gtest.h>

#include "../CaseName.h"
#include "RecordingPoster.h"
#include "core/engine/Engine.h"
#include "core/engine/OperationTable.h"
#include "core/settings/AccessWords.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

struct PlanCase {
    const char* name;
    Operation operation;
    std::int32_t engineState;
    bool loopBusy;
    bool accepted;
    StartPlan plan;  // when accepted
};

constexpr StartPlan kStopResetStore{false, true, true, true, false};

const PlanCase kPlanCases[] = {
    {"JournalReadFromPolling", Operation::kReadEventJournal, 11, false, true, kStopResetStore},
    {"JournalReadWhileAnotherRuns", Operation::kReadEventJournal, 2, false, false, {}},
    {"ClearFromTheEventJournalRead", Operation::kClearJournals, 5, false, false, {}},
    {"ClearFromTheSensorLog", Operation::kClearJournals, 19, false, true, kStopResetStore},
    // From idle nothing runs: the terminal exchange starts without a stop. It keeps the records.
    {"TerminalFromIdle",
     Operation::kSendTerminalCommand,
     1,
     false,
     true,
     {false, false, false, true, false}},
    {"TerminalFromPolling",
     Operation::kSendTerminalCommand,
     11,
     false,
     true,
     {false, true, false, true, false}},
    // The internal log has no inputs to store.
    {"SensorLogFromIdle",
     Operation::kStartSensorLog,
     1,
     false,
     true,
     {false, true, true, false, true}},
    // The single sensor operations keep what is known of the sensor.
    {"SensorReadFromIdle",
     Operation::kReadSensorValue,
     1,
     false,
     true,
     {false, true, true, true, true}},
    {"SensorLogFromItself", Operation::kStartSensorLog, 19, false, false, {}},
    {"PollingStoresNothing",
     Operation::kStartMeasurements,
     1,
     false,
     true,
     {false, true, true, false, false}},
    // A new loop request goes to the running loop; from elsewhere the loop starts on the link
    // as it is.
    {"LoopRequestWhileTheLoopRuns",
     Operation::kSetLoopRequest,
     16,
     false,
     true,
     {true, true, false, true, false}},
    {"LoopRequestFromIdle",
     Operation::kSetLoopRequest,
     1,
     false,
     true,
     {false, true, false, true, false}},
    {"LoopRequestFromTheSensorLog", Operation::kSetLoopRequest, 19, false, false, {}},
    // A point calibration is offered to the running loop first; a busy loop refuses all the
    // single sensor operations.
    {"SensorWriteWhileTheLoopRuns",
     Operation::kWriteSensorValue,
     16,
     false,
     true,
     {true, true, true, true, true}},
    {"SensorWriteWhileTheLoopIsBusy", Operation::kWriteSensorValue, 16, true, false, {}},
    {"SensorReadWhileTheLoopIsBusy", Operation::kReadSensorValue, 16, true, false, {}},
    {"FactorySettingsWhileTheLoopIsBusy", Operation::kSaveFactorySettings, 16, true, false, {}},
    {"SensorWriteFromIdleWithABusyLoopElsewhere",
     Operation::kWriteSensorValue,
     1,
     true,
     true,
     {false, true, true, true, true}},
};

class StartPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(StartPlanTest, FollowsTheTable) {
    const PlanCase& c = GetParam();
    const std::optional<StartPlan> plan =
        PlanStart(OperationRowOf(c.operation), static_cast<EngineState>(c.engineState), c.loopBusy);
    ASSERT_EQ(plan.has_value(), c.accepted);
    if (plan) {
        EXPECT_EQ(plan->offerToRunning, c.plan.offerToRunning);
        EXPECT_EQ(plan->stopWorker, c.plan.stopWorker);
        EXPECT_EQ(plan->resetRecords, c.plan.resetRecords);
        EXPECT_EQ(plan->storeInputs, c.plan.storeInputs);
        EXPECT_EQ(plan->keepSensorState, c.plan.keepSensorState);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartPlanTest, ::testing::ValuesIn(kPlanCases), CaseName());

TEST(OperationTableTest, EveryOperationHasItsOwnEngineStateAndSequence) {
    std::set<std::int32_t> states;
    std::set<std::int32_t> sequences;
    for (const OperationRow& row : OperationRows()) {
        EXPECT_TRUE(states.insert(row.engineState).second) << row.engineState;
        EXPECT_TRUE(sequences.insert(row.sequence).second) << row.sequence;
        EXPECT_TRUE(IsOperationState(row.engineState));
    }
    EXPECT_FALSE(IsOperationState(kEngineIdle));
    EXPECT_FALSE(IsOperationState(kEngineLinkClosed));
}

class EngineStartTest : public ::testing::Test {
  protected:
    static constexpr WindowId kWindow = 1;

    EngineStartTest() {
        poster_.Open(kWindow);
        engine_.Subscribe(kWindow, kEngineStateChanged);
    }

    RecordingPoster poster_;
    Engine engine_{&poster_};
};

TEST_F(EngineStartTest, CanStartWhatTheStateAcceptsAndASequenceRuns) {
    EXPECT_FALSE(engine_.CanStart(Operation::kReadEventJournal)) << "link closed";
    engine_.SetState(kEngineIdle);
    EXPECT_TRUE(engine_.CanStart(Operation::kReadEventJournal));
    EXPECT_TRUE(engine_.CanStart(Operation::kClearJournals));
    EXPECT_TRUE(engine_.CanStart(Operation::kSendTerminalCommand));
    for (const OperationRow& row : OperationRows()) {
        EXPECT_TRUE(engine_.CanStart(row.operation)) << row.engineState << " has its sequence";
    }
    engine_.SetState(kEngineTerminal);
    EXPECT_FALSE(engine_.CanStart(Operation::kReadSensorParameters));
    EXPECT_FALSE(engine_.ReadSensorParameters(0));
    EXPECT_EQ(poster_.Deliveries().size(), 2u) << "a refusal by the table posts nothing";
}

struct UnusableLinkCase {
    const char* name;
    LinkSettings link;
    std::int32_t linkState;
};

LinkSettings Tcp(std::uint32_t ipv4, std::uint32_t port) {
    LinkSettings link;
    link.type = LinkSettings::kTcp;
    link.ipv4 = ipv4;
    link.tcpPort = port;
    return link;
}

LinkSettings Serial(const char* path) {
    LinkSettings link;
    link.type = LinkSettings::kSerial;
    link.comDevice = path;
    return link;
}

class UnusableLinkTest : public EngineStartTest,
                         public ::testing::WithParamInterface<UnusableLinkCase> {};

// The operation passes the state check, the link cannot be opened: the link state says why, the
// engine is idle again and 4024 tells (operation, 1).
TEST_P(UnusableLinkTest, RefusesTheOperationAndSaysSo) {
    engine_.SetLinkSettings(GetParam().link);
    engine_.SetState(kEngineIdle);

    EXPECT_FALSE(engine_.ReadDeviceParameters());

    EXPECT_EQ(engine_.LinkState(), GetParam().linkState);
    EXPECT_EQ(engine_.State(), kEngineIdle);
    ASSERT_EQ(poster_.Deliveries().size(), 2u);
    const Notification& refused = poster_.Deliveries()[1].notification;
    EXPECT_EQ(refused.code, kEngineStateChanged);
    EXPECT_EQ(refused.wparam, static_cast<std::uint64_t>(kEngineReadDeviceParameters));
    EXPECT_EQ(refused.lparam, kEngineIdle);
}

const UnusableLinkCase kUnusableLinks[] = {
    {"TcpWithoutAddress", Tcp(0, 502), kLinkNoPort},
    {"TcpWithoutPort", Tcp(0x7F000001, 0x10000), kLinkNoPort},
    {"NoLinkType", LinkSettings{}, kLinkNoPort},
    {"SerialPortThatDoesNotExist", Serial("/dev/kavrim-no-such-port"), kLinkOpenFailed},
};

INSTANTIATE_TEST_SUITE_P(Cases, UnusableLinkTest, ::testing::ValuesIn(kUnusableLinks), CaseName());

TEST(EngineTest, StartsWithTheConfiguredDefaultPasswords) {
    const Engine engine;
    const AccessPasswords defaults = DefaultAccessPasswords();
    EXPECT_FALSE(defaults.device.empty());
    EXPECT_EQ(const_cast<Engine&>(engine).Passwords(), defaults);
}

}  // namespace
}  // namespace kavrim::test
