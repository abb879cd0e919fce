// SPDX-License-Identifier: GPL-3.0-or-later
// Which operation may start while another one runs, and what starting one does to the other.
#include <algorithm>

#include "core/modbus/DetectorRegisters.h"
#include "e2e/engine/EngineSimFixture.h"

namespace kavrim::e2e {
namespace {

using StateChangeList = std::vector<std::pair<std::int64_t, std::int64_t>>;

struct NamedOperation {
    const char* name;
    std::function<bool(Engine&)> start;
};

DeviceWriteRequest SerialNumberWrite() {
    DeviceWriteRequest request;
    request.writeSerialNumber = true;
    request.serialNumber = "REFUSED";
    return request;
}

const std::vector<NamedOperation>& AllOperations() {
    static const std::vector<NamedOperation> operations = {
        {"ReadEventJournal", [](Engine& e) { return e.ReadEventJournal(); }},
        {"ReadMeasurementJournal", [](Engine& e) { return e.ReadMeasurementJournal(); }},
        {"ClearJournals", [](Engine& e) { return e.ClearJournals(true, true); }},
        {"ReadDeviceParameters", [](Engine& e) { return e.ReadDeviceParameters(); }},
        {"WriteDeviceParameters",
         [](Engine& e) { return e.WriteDeviceParameters(SerialNumberWrite()); }},
        {"StartMeasurements", [](Engine& e) { return e.StartMeasurements(); }},
        {"SendTerminalCommand", [](Engine& e) { return e.SendTerminalCommand("@IRID"); }},
    };
    return operations;
}

struct RefusalCase {
    const char* name;
    NamedOperation running;
    std::int32_t runningState;
    std::vector<NamedOperation> refused;
};

std::vector<RefusalCase> RefusalCases() {
    return {
        // A running read, write or terminal exchange accepts nothing else.
        {"DuringDeviceRead", AllOperations()[3], kEngineReadDeviceParameters, AllOperations()},
        {"DuringDeviceWrite", AllOperations()[4], kEngineWriteDeviceParameters, AllOperations()},
        {"DuringTerminalExchange", AllOperations()[6], kEngineTerminal, AllOperations()},
        // Reading a journal is an idle state for everything but clearing the journals.
        {"DuringEventJournalRead",
         AllOperations()[0],
         kEngineReadEventJournal,
         {AllOperations()[2]}},
        {"DuringMeasurementJournalRead",
         AllOperations()[1],
         kEngineReadMeasurementJournal,
         {AllOperations()[2]}},
    };
}

class RefusedWhileRunning : public EngineSimFixture,
                            public ::testing::WithParamInterface<RefusalCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedWhileRunning, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_P(RefusedWhileRunning, IsRefusedAndPostsNothingStopsNothing) {
    const RefusalCase& refusal = GetParam();
    StartDetector(Link::kTcp);

    const auto notes = RunToEnd([&](Engine& e) {
        if (!refusal.running.start(e)) {
            return false;
        }
        for (const NamedOperation& operation : refusal.refused) {
            EXPECT_FALSE(operation.start(e)) << operation.name;
            EXPECT_EQ(e.State(), refusal.runningState) << operation.name;
        }
        return true;
    });

    // Only the running operation's start and end; it ran to its end (a stopped sequence posts
    // no hook 0).
    EXPECT_EQ(StateChanges(notes),
              (StateChangeList{{1, refusal.runningState}, {refusal.runningState, 1}}));
    EXPECT_EQ(CountCode(notes, kSequenceEnded), 1u);
    EXPECT_EQ(engine.LinkState(), kLinkReady);
}

TEST_F(EngineSimFixture, ClearJournalsWithNeitherJournalIsRefusedWithoutANotification) {
    StartDetector(Link::kTcp);
    EXPECT_FALSE(engine.ClearJournals(false, false));
    EXPECT_EQ(poster.Pending(kWindow), 0u);
    EXPECT_EQ(engine.State(), kEngineIdle);
    EXPECT_EQ(engine.LinkState(), kLinkClosed);  // not even the link was opened

    // Nor is the running polling stopped for it.
    std::vector<Notification> notes;
    ASSERT_TRUE(engine.StartMeasurements());
    ASSERT_TRUE(WaitFor(kPointListChanged, notes));
    EXPECT_FALSE(engine.ClearJournals(false, false));
    EXPECT_EQ(engine.State(), kEngineMeasurements);
    EXPECT_EQ(engine.LinkState(), kSeqMeasurements);  // a stopped worker would have left 4
    ASSERT_TRUE(WaitFor(kPointListChanged, notes));
    const auto late = StopAndDrain();
    notes.insert(notes.end(), late.begin(), late.end());
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, kEngineMeasurements}}));
}

// An operation started while measurement polling runs, and the first request it makes.
struct PollingInterruption {
    const char* name;
    NamedOperation operation;
    std::int32_t engineState;
    const char* firstRequest;
};

class StartWhilePolling : public EngineSimFixture,
                          public ::testing::WithParamInterface<PollingInterruption> {};

INSTANTIATE_TEST_SUITE_P(
    Operations, StartWhilePolling,
    ::testing::Values(
        PollingInterruption{"DeviceRead", AllOperations()[3], kEngineReadDeviceParameters, "@IRID"},
        PollingInterruption{
            "TerminalExchange",
            {"SendTerminalCommand", [](Engine& e) { return e.SendTerminalCommand("@IWSW 0"); }},
            kEngineTerminal,
            "@IWSW 0"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

bool IsPollingRead(const TracedRequest& request) {
    return request.IsRead(detector::kEnvironment) || request.IsRead(detector::kPosition) ||
           request.IsRead(detector::kChannelStatus) || request.IsRead(detector::kChannelValues);
}

TEST_P(StartWhilePolling, StopsThePollingFirst) {
    const PollingInterruption& interruption = GetParam();
    StartDetector(Link::kTcp);
    std::vector<Notification> polling;
    ASSERT_TRUE(engine.StartMeasurements());
    for (int list = 0; list < 2; ++list) {  // emptied, then one poll
        ASSERT_TRUE(WaitFor(kPointListChanged, polling));
    }

    const auto notes = RunToEnd(interruption.operation.start);

    // Polling was stopped without a notification; only the new operation started and ended.
    EXPECT_EQ(StateChanges(notes),
              (StateChangeList{{1, interruption.engineState}, {interruption.engineState, 1}}));
    EXPECT_EQ(CountCode(notes, kSequenceEnded), 1u);
    EXPECT_EQ(engine.LinkState(), kLinkReady);

    const std::vector<TracedRequest> trace = Trace();
    std::size_t start = trace.size();
    while (start > 0 && trace[start - 1].text != interruption.firstRequest) {
        --start;
    }
    ASSERT_GT(start, 0u) << "the operation never reached the detector";
    EXPECT_TRUE(
        std::any_of(trace.begin(), trace.begin() + static_cast<long>(start), IsPollingRead));
    EXPECT_TRUE(std::none_of(trace.begin() + static_cast<long>(start), trace.end(), IsPollingRead));
}

TEST_F(EngineSimFixture, SensorAccessSwitchStopsPollingKeepsTheRecordsAndPostsNothing) {
    StartDetector(Link::kTcp);
    std::vector<Notification> notes;
    ASSERT_TRUE(engine.StartMeasurements());
    for (int list = 0; list < 2; ++list) {  // emptied, then one poll
        ASSERT_TRUE(WaitFor(kPointListChanged, notes));
    }

    ASSERT_TRUE(engine.StartSensorAccess());
    EXPECT_EQ(engine.State(), kEngineIdle);
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    // Only what polling posted before it was stopped: no state change, no end of a sequence.
    while (const auto late = poster.TryTake(kWindow)) {
        notes.push_back(*late);
    }
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, kEngineMeasurements}}));
    EXPECT_EQ(CountCode(notes, kSequenceEnded), 0u);
    // What polling read stays: the link was opened without starting the records over.
    const DeviceState state = engine.CopyDeviceState();
    EXPECT_TRUE(state.identifierValid && state.firmwareVersionValid && state.commonValid &&
                state.environmentValid);
    WithDetector([](sim::SimDetector& detector) { EXPECT_TRUE(detector.Settings().passThrough); });

    engine.StopSensorAccess();
    EXPECT_EQ(poster.Pending(kWindow), 0u);
    WithDetector([](sim::SimDetector& detector) { EXPECT_FALSE(detector.Settings().passThrough); });
    // Polling asked nothing more once the switch went out.
    const std::vector<TracedRequest> trace = Trace();
    const auto on = std::find_if(trace.begin(), trace.end(), [](const TracedRequest& traced) {
        return traced.text == "@IWSW 1";
    });
    ASSERT_NE(on, trace.end());
    EXPECT_EQ(on->answer, "@IASW 1");
    EXPECT_TRUE(std::none_of(on, trace.end(), IsPollingRead));
    EXPECT_EQ(trace.back().text, "@IWSW 0");
}

}  // namespace
}  // namespace kavrim::e2e
