// SPDX-License-Identifier: GPL-3.0-or-later
// Every detector-side sequence of the engine against the stand-in detector, over TCP and over
// the pseudo-terminal: the records each fills and the notifications it posts.
#include <ctime>

#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorRegisters.h"
#include "e2e/engine/EngineSimFixture.h"
#include "sim/ChannelRecords.h"

namespace kavrim::e2e {
namespace {

using StateChangeList = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Each test of the suite runs once per link, and the link's name becomes the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Links, EngineOverLinks, ::testing::Values(Link::kTcp, Link::kPty),
                         [](const auto& caseInfo) { return LinkName(caseInfo.param); });

TEST_P(EngineOverLinks, DeviceReadFillsEveryItemWithHookTwoAfterEach) {
    StartDetector(GetParam(), {{"firmware_version", "KT-7 9.99.1"},
                               {"module_firmware_version", "KM-3 8.88.8"},
                               {"serial_number", "SN-12345"},
                               {"verification_date", 1700000000},
                               {"dev_eui", "0011223344556677"}});

    // The lambda returns whether the engine accepted the start; the notifications up to the end of
    // the sequence come back in the order they were posted.
    const auto notes = RunToEnd([](Engine& e) { return e.ReadDeviceParameters(); });

    // The identification and ten reads, each followed by hook 2; then hook 0.
    EXPECT_EQ(HookCodes(notes), Joined({Repeated(11, {kDeviceStateChanged}), {kSequenceEnded}}));
    // Each pair holds the state left and the state entered, so the second pair must undo the
    // first.
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, 9}, {9, 1}}));
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    EXPECT_EQ(engine.State(), kEngineIdle);

    const DeviceState state = engine.CopyDeviceState();
    EXPECT_TRUE(state.identifierValid);
    EXPECT_EQ(state.identifier, 1u);
    EXPECT_TRUE(state.firmwareVersionValid);
    EXPECT_EQ(state.firmwareVersion, "KT-7 9.99.1");
    EXPECT_TRUE(state.moduleFirmwareVersionValid);
    EXPECT_EQ(state.moduleFirmwareVersion, "KM-3 8.88.8");
    EXPECT_TRUE(state.clockValid);
    // An exact comparison works because the detector's time stands still at the fixture's value
    // instead of running on during the read.
    EXPECT_EQ(state.clock, static_cast<std::uint32_t>(kFixedTime));
    EXPECT_TRUE(state.verificationDateValid);
    EXPECT_EQ(state.verificationDate, 1700000000u);
    EXPECT_TRUE(state.serialNumberValid);
    EXPECT_EQ(state.serialNumber, "SN-12345");
    EXPECT_TRUE(state.devEuiValid);
    EXPECT_EQ(state.devEui, "0011223344556677");
    EXPECT_TRUE(state.journalIndexesValid);
    // Three numbers for each of the two journals: both hold 40 records in a ring of 100.
    EXPECT_EQ(state.journalIndexes, (std::array<std::uint32_t, 6>{0, 40, 100, 0, 40, 100}));
    // The blocks are compared whole with the detector's own, so a single differing byte anywhere
    // in one of them fails the test.
    WithDetector([&](sim::SimDetector& detector) {
        sim::ParameterBlocks& blocks = detector.Model().Blocks();
        EXPECT_EQ(state.common, blocks.Common());
        EXPECT_EQ(state.communication, blocks.Communication());
        EXPECT_EQ(state.lorawan, blocks.LoRaWan());
    });
    EXPECT_TRUE(state.commonValid && state.communicationValid && state.lorawanValid);
    // Readings belong to measurement polling.
    EXPECT_FALSE(state.environmentValid || state.channelValuesValid || state.positionValid);
}

// The two journals: how each is read and told about.
struct JournalCase {
    // Appended to the link's name to form the test name, so it must be unique in the table and
    // made of characters a test name allows.
    const char* name;
    // A pointer to member lets one test body start either read.
    bool (Engine::*start)();
    // The state held during the read. The test also tells the two journals apart by it, so it must
    // differ between the rows.
    std::int32_t engineState;
    // Posted chunks + 3 times: at the start, once the journal is sized, after each request and at
    // the finish.
    std::uint32_t progressCode;
    // Posted once per request, just before the progress hook of the same request.
    std::uint32_t recordsCode;
    std::size_t chunks;  // requests for the 40 records of the fixture's journals
};

// The chunk counts round up. 40 records at 15 a request make two full requests and one of 10, so
// 3; at 7 a request they make five full ones and one of 5, so 6.
const JournalCase kJournalCases[] = {
    // 15 records per request: 25..39, 10..24, 0..9.
    {"EventJournal", &Engine::ReadEventJournal, kEngineReadEventJournal, kEventJournalProgress,
     kEventJournalRecords, 3},
    // 7 records per request.
    {"MeasurementJournal", &Engine::ReadMeasurementJournal, kEngineReadMeasurementJournal,
     kMeJournalProgress, kMeJournalRecords, 6},
};

// True when the engine holds exactly the detector's records 0..39 of the ring of 100.
template <typename Buffer, typename Decode>
::testing::AssertionResult HoldsTheDetectorsRecords(const Buffer& buffer,
                                                    const sim::JournalRing& ring, Decode decode) {
    // Equal capacities are settled first because the loop below runs to the ring's capacity and
    // uses the same index in the buffer.
    if (!buffer.IsValid() || buffer.Capacity() != ring.Capacity()) {
        return ::testing::AssertionFailure() << "the buffer does not describe the ring";
    }
    // The walk covers the whole ring and not just the written part, so a record the engine wrongly
    // holds beyond the last written one is found too.
    for (std::uint32_t index = 0; index < ring.Capacity(); ++index) {
        // This holds as long as the ring has not wrapped. With 40 records written into 100 places,
        // 0..39 are live and 40..99 must be absent.
        const bool live = index < ring.Write();
        if (buffer.IsPresent(index) != live) {
            // The two flags differ here, so the negation of what was expected is what the buffer
            // reported.
            return ::testing::AssertionFailure() << "record " << index << " present: " << !live;
        }
        // Decoding is tried for live records alone, and the dereference relies on each of them
        // being decodable. Both sides are compared as decoded records, not as raw bytes.
        if (live && !(buffer.At(index) == *decode(ring.Record(index)))) {
            return ::testing::AssertionFailure() << "record " << index << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// Takes a link and a journal together, so it needs a parameter type of its own beside the plain
// fixture.
class JournalReadOverLinks : public EngineSimFixture,
                             public ::testing::WithParamInterface<std::tuple<Link, JournalCase>> {};

// Two links times two journals give four runs of the test.
INSTANTIATE_TEST_SUITE_P(Links, JournalReadOverLinks,
                         ::testing::Combine(::testing::Values(Link::kTcp, Link::kPty),
                                            ::testing::ValuesIn(kJournalCases)),
                         [](const auto& caseInfo) {
                             // Both parts are needed: the link's name alone would occur twice, and
                             // test names within a suite must be distinct.
                             return LinkName(std::get<0>(caseInfo.param)) +
                                    std::get<1>(caseInfo.param).name;
                         });

// The number of hooks follows from the chunks: 4 before the first records, 2 per request and 2 at
// the end. That makes 12 for the event journal with its 3 requests and 18 for the measurement
// journal with its 6.
TEST_P(JournalReadOverLinks, ReadsEveryRecordWithProgressAndRecordHooks) {
    // Not a structured binding: clang 14 cannot capture one in the lambda below.
    const Link link = std::get<0>(GetParam());
    // A reference is enough, as the parameter outlives the test body.
    const JournalCase& journal = std::get<1>(GetParam());
    StartDetector(link);

    // Calls the read of this case through its member pointer on the engine that is passed in.
    const auto notes = RunToEnd([&](Engine& e) { return (e.*journal.start)(); });

    // Reading started; identification and index block (hook 2 each); the journal sized; one
    // records hook and one progress hook per request; finished; hook 0.
    EXPECT_EQ(HookCodes(notes),
              Joined({{journal.progressCode, kDeviceStateChanged, kDeviceStateChanged,
                       journal.progressCode},
                      Repeated(journal.chunks, {journal.recordsCode, journal.progressCode}),
                      {journal.progressCode, kSequenceEnded}}));
    EXPECT_EQ(StateChanges(notes),
              (StateChangeList{{1, journal.engineState}, {journal.engineState, 1}}));
    EXPECT_EQ(engine.LinkState(), kLinkReady);

    // With two journals in the table one flag is enough; it selects the progress here and the
    // buffer, ring and decoder below.
    const bool events = journal.engineState == kEngineReadEventJournal;
    const JournalProgress progress =
        events ? engine.CopyEventJournalProgress() : engine.CopyMeJournalProgress();
    // Both counts must have arrived at the 40 records of the fixture, and the state must say
    // finished rather than still reading.
    EXPECT_EQ(progress, (JournalProgress{40, 40, kJournalReadFinished}));
    // The detector and the engine's records are both reached through callbacks, nested here so
    // that the two sides can be compared in place without copying either journal.
    WithDetector([&](sim::SimDetector& detector) {
        EXPECT_TRUE(engine.WithRecords([&](const EngineRecords& records) {
            return events ? HoldsTheDetectorsRecords(records.eventJournal.buffer,
                                                     detector.Model().EventJournal(),
                                                     DecodeJournalRecord)
                          : HoldsTheDetectorsRecords(records.meJournal.buffer,
                                                     detector.Model().MeJournal(),
                                                     DecodeMeJournalRecord);
        }));
    });
}

TEST_P(EngineOverLinks, ClearJournalsPollsTheCommandUntilDoneThenLocksAndEmptiesBoth) {
    // The detector erases until the test lets it finish.
    StartDetector(GetParam(), {{"clear_duration_ms", 600000}});
    // Both journals are read first so that the engine holds records to lose. Without this the
    // checks for empty buffers at the end would pass even if the clear left them alone.
    RunToEnd([](Engine& e) { return e.ReadEventJournal(); });
    RunToEnd([](Engine& e) { return e.ReadMeasurementJournal(); });

    // The lambda does more than start the sequence: it also steers the detector while the engine
    // is polling, before the wait for the end begins.
    const auto notes = RunToEnd([&](Engine& e) {
        if (!e.ClearJournals(true, true)) {
            return false;
        }
        // Still executing: the engine keeps asking and does not lock yet.
        EXPECT_TRUE(WaitForRequests(
            3, [](const TracedRequest& request) { return request.IsRead(detector::kCommand); }));
        // Comes after three polls have been seen, so the clear was caught while executing. From
        // here on the ten minutes set at the start no longer apply and a later poll finds the
        // command done.
        WithDetector(
            [](sim::SimDetector& detector) { detector.Model().Command().SetClearDurationMs(0); });
        return true;
    });

    // One hook 2 for the identification, then progress and records for each journal as its buffer
    // is emptied, then hook 0. The polls post nothing, however many there are.
    EXPECT_EQ(HookCodes(notes),
              (std::vector<std::uint32_t>{kDeviceStateChanged, kEventJournalProgress,
                                          kEventJournalRecords, kMeJournalProgress,
                                          kMeJournalRecords, kSequenceEnded}));
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, 8}, {8, 1}}));
    EXPECT_EQ(engine.LinkState(), kLinkReady);

    // From the identification of the clear on: unlock, the command with both journals, polls
    // of the command register, and the lock last of all.
    std::vector<TracedRequest> trace = Trace();
    // The search runs backwards because the two reads before the clear may have left
    // identifications of their own in the trace. If the last one is at index 12, the loop stops
    // with start at 13, the request right after it.
    std::size_t start = trace.size();
    while (start > 0 && trace[start - 1].text != "@IRID") {
        --start;
    }
    // Zero would mean that no identification was found and the slice below would be the whole
    // trace.
    ASSERT_GT(start, 0u);
    const std::vector<TracedRequest> clear(trace.begin() + static_cast<long>(start), trace.end());
    // Guards the fixed indexes and the unsigned subtraction below; the exact minimum of polls is
    // checked further down.
    ASSERT_GE(clear.size(), 6u);
    EXPECT_TRUE(clear[0].IsWrite(detector::kAccess));
    EXPECT_EQ(clear[0].result, 0);
    EXPECT_TRUE(clear[1].IsWrite(detector::kCommand));
    // Command 5 with mask 3, which is what asking for both journals comes to.
    EXPECT_EQ(clear[1].data, "05000300");
    // The bound leaves out the last request, which has to be the lock and not another poll.
    for (std::size_t i = 2; i + 1 < clear.size(); ++i) {
        EXPECT_TRUE(clear[i].IsRead(detector::kCommand)) << "request " << i;
    }
    // The three requests taken off are the unlock, the command and the lock.
    EXPECT_GE(clear.size() - 3, 4u);  // three polls while executing, one after
    // Unlock and lock write the same register, so the place in the sequence is what tells them
    // apart.
    EXPECT_TRUE(clear.back().IsWrite(detector::kAccess));

    // A default progress is what the engine reports for a journal it knows nothing about, so the
    // finished 40 of 40 must be gone.
    EXPECT_EQ(engine.CopyEventJournalProgress(), JournalProgress{});
    EXPECT_EQ(engine.CopyMeJournalProgress(), JournalProgress{});
    // The callback answers true if either buffer is still valid, so false proves that both were
    // emptied.
    EXPECT_FALSE(engine.WithRecords([](const EngineRecords& records) {
        return records.eventJournal.buffer.IsValid() || records.meJournal.buffer.IsValid();
    }));
    WithDetector([](sim::SimDetector& detector) {
        EXPECT_EQ(detector.Model().EventJournal().Count(), 0u);
        EXPECT_EQ(detector.Model().MeJournal().Count(), 0u);
    });
}

TEST_P(EngineOverLinks, DeviceWriteWritesTheItemsInOrderBetweenUnlockAndLock) {
    StartDetector(GetParam());
    DeviceWriteRequest request;
    request.setClock = true;
    request.writeVerificationDate = true;
    request.verificationDate = 1750000000;
    request.writeSerialNumber = true;
    request.serialNumber = "ABCDEFGHIJ";  // only the first eight characters go
    int channelOfSlot1 = -1;
    // The block and the record start as copies of the detector's own, so the fields changed below
    // are the sole differences. Slot 1 must be occupied, as its channel is dereferenced unchecked.
    WithDetector([&](sim::SimDetector& detector) {
        request.common = detector.Model().Blocks().Common();
        channelOfSlot1 = *detector.Model().Channels().ChannelOfSlot(1);
        request.channelRecords[1] =
            detector.Model().Channels().Channels()[static_cast<std::size_t>(channelOfSlot1)].record;
    });
    request.writeCommon = true;
    // Set after the copy, which would otherwise overwrite it. The value is read back from the
    // detector at the end.
    SetCommonField(request.common, CommonField::kTimezone, 7200);
    request.writeChannelRecord[1] = true;
    layout::StoreField(request.channelRecords[1], layout::channel_record::kAutoCalibration, 0);

    // The clock is set from the PC's time somewhere between these two readings, so the written
    // value can be bounded but not predicted exactly.
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    const auto notes = RunToEnd([&](Engine& e) { return e.WriteDeviceParameters(request); });
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));

    // Identification (hook 2), then hooks 2 and 3 per item, then hook 0.
    EXPECT_EQ(HookCodes(notes),
              Joined({{kDeviceStateChanged},
                      Repeated(5, {kDeviceStateChanged, kDeviceWriteResultChanged}),
                      {kSequenceEnded}}));
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, 10}, {10, 1}}));
    EXPECT_EQ(engine.LinkState(), kLinkReady);

    // Starts from the default result, so the comparison also proves that the items not listed here
    // were left alone.
    DeviceWriteResult expected;
    for (const std::size_t item :
         {kItemClock, kItemVerificationDate, kItemSerialNumber, kItemCommon}) {
        expected.status[item] = kWritten;
    }
    // The channel records take consecutive item numbers, so slot 1 is one past the first.
    expected.status[kItemChannelRecord0 + 1] = kWritten;
    EXPECT_EQ(engine.CopyWriteResult().status, expected.status);

    // Written values are known without a read.
    const DeviceState state = engine.CopyDeviceState();
    EXPECT_TRUE(state.clockValid);
    EXPECT_GE(state.clock, before);
    EXPECT_LE(state.clock, after);
    EXPECT_TRUE(state.serialNumberValid);
    EXPECT_EQ(state.serialNumber, "ABCDEFGH");
    EXPECT_TRUE(state.commonValid);
    EXPECT_EQ(state.common, request.common);
    EXPECT_TRUE(state.channelRecordValid[1]);

    // Gathers the addresses in the order the detector saw them; refused writes would be listed as
    // well, hence the check of each result.
    std::vector<int> written;
    for (const TracedRequest& traced : Trace()) {
        if (traced.IsAnyWrite()) {
            written.push_back(traced.address);
            EXPECT_EQ(traced.result, 0) << "write at " << traced.address;
        }
    }
    // Seven writes: the unlock, five items and the lock. The channel record goes out before the
    // common block.
    EXPECT_EQ(written,
              (std::vector<int>{detector::kAccess, detector::kClock, detector::kVerificationDate,
                                detector::kSerialNumber, detector::kChannelRecordBase + 1,
                                detector::kCommonBlock, detector::kAccess}));

    // The detector has them too.
    RunToEnd([](Engine& e) { return e.ReadDeviceParameters(); });
    // A new copy, taken after a full read. The earlier one still holds what the engine assumed
    // right after writing, so the two can be compared.
    const DeviceState reread = engine.CopyDeviceState();
    EXPECT_EQ(reread.serialNumber, "ABCDEFGH");
    EXPECT_EQ(reread.verificationDate, 1750000000u);
    EXPECT_EQ(reread.clock, state.clock);  // the detector's time stands still
    EXPECT_EQ(GetCommonField(reread.common, CommonField::kTimezone), 7200);
    // The channel found before the write is used again, and the whole record must match, not just
    // the changed field.
    WithDetector([&](sim::SimDetector& detector) {
        EXPECT_EQ(
            detector.Model().Channels().Channels()[static_cast<std::size_t>(channelOfSlot1)].record,
            request.channelRecords[1]);
    });
}

TEST_P(EngineOverLinks, MeasurementPollingFillsPointsUntilStoppedWithoutHookZero) {
    StartDetector(GetParam(), {{"environment",
                                {{"temperature", 21.5},
                                 {"humidity", 45},
                                 {"pressure", 101},
                                 {"battery_state", 0},
                                 {"battery_charge", 80},
                                 {"battery_voltage", 3900},
                                 {"battery_temperature", 250}}}});
    // Collects everything from the first notification on, as the order is checked from the very
    // beginning.
    std::vector<Notification> notes;
    // Started directly because polling does not end by itself, and waiting for an end would never
    // return.
    ASSERT_TRUE(engine.StartMeasurements());
    for (int list = 0; list < 3; ++list) {  // emptied, then two polls
        ASSERT_TRUE(WaitFor(kPointListChanged, notes));
    }
    const SensorCalibrationLoopMeasurements points = engine.CopyPoints();
    const DeviceState state = engine.CopyDeviceState();
    // What is posted up to the stop is added too, so that the absence of hook 0 is checked for the
    // whole run.
    const auto late = StopAndDrain();
    notes.insert(notes.end(), late.begin(), late.end());

    // The list emptied; identification and the settings with five channel records and the
    // journal indexes; then per poll five reads and the point.
    const std::vector<std::uint32_t> expected =
        Joined({{kPointListChanged},
                Repeated(15, {kDeviceStateChanged}),
                Repeated(2, Joined({Repeated(5, {kDeviceStateChanged}), {kPointListChanged}}))});
    // Just the beginning is compared, 1 + 15 + 2 * 6 = 28 codes, because a further poll may have
    // begun before the stop took effect.
    std::vector<std::uint32_t> codes = HookCodes(notes);
    ASSERT_GE(codes.size(), expected.size());
    EXPECT_EQ(std::vector<std::uint32_t>(codes.begin(),
                                         codes.begin() + static_cast<long>(expected.size())),
              expected);
    EXPECT_EQ(CountCode(notes, kSequenceEnded), 0u);  // stopped, not ended
    // A stop posts no change back to idle, although the state itself reads idle afterwards.
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, 11}}));
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    EXPECT_EQ(engine.State(), kEngineIdle);

    for (std::size_t slot = 0; slot < 5; ++slot) {
        EXPECT_TRUE(state.channelRecordValid[slot]) << slot;
    }
    EXPECT_FALSE(state.channelRecordValid[5]);
    // Two polls must have left two points; this also keeps the index of the last point from
    // wrapping below zero.
    ASSERT_GE(points.Size(), 2u);
    const SensorCalibrationLoopMeasurementsPoint& point = points[points.Size() - 1];
    // Slots past the five occupied ones are checked as well: they must stay invalid in the point.
    for (std::size_t slot = 0; slot < kPointChannelCount; ++slot) {
        const bool polled = slot < 5;
        EXPECT_EQ(point.valid[kPointChannelBegin + slot], polled) << "channel slot " << slot;
        if (polled) {
            EXPECT_EQ(point.values[kPointChannelBegin + slot], state.channelValues[slot]);
        }
    }
    // The slots before the channels belong to sensors, which this polling does not fill.
    for (std::size_t slot = 0; slot < kPointChannelBegin; ++slot) {
        EXPECT_FALSE(point.valid[slot]) << "sensor slot " << slot;
    }
    EXPECT_FLOAT_EQ(point.Float(kPointTemperature), 21.5f);
    EXPECT_FLOAT_EQ(point.Float(kPointHumidity), 45.0f);
    EXPECT_FLOAT_EQ(point.Float(kPointPressure), 101.0f);
    // Battery state and charge are stored as integers, the other environment slots as floating
    // point, so each needs the matching accessor.
    EXPECT_EQ(point.Integer(kPointBatteryState), 0);
    EXPECT_EQ(point.Integer(kPointBatteryCharge), 80);
    EXPECT_FLOAT_EQ(point.Float(kPointBatteryVoltage), 3900.0f);
    // The detector gives this one in tenths: 250 becomes 25.0. The voltage above is passed on
    // unscaled.
    EXPECT_FLOAT_EQ(point.Float(kPointBatteryTemperature), 25.0f);
    // The environment slots run from the temperature to the end of the point.
    for (std::size_t slot = kPointTemperature; slot < kPointSlotCount; ++slot) {
        EXPECT_TRUE(point.valid[slot]) << "environment slot " << slot;
    }
    EXPECT_TRUE(state.clockValid && state.positionValid && state.environmentValid);
}

// What hook 12 said about the terminal log each time.
std::vector<std::uint64_t> TerminalLogSizes(const std::vector<Notification>& notifications) {
    std::vector<std::uint64_t> sizes;
    for (const Notification& notification : notifications) {
        // The hook's first parameter carries the size of the log after the exchange, so other
        // hooks must be filtered out.
        if (notification.code == kTerminalExchangeEnded) {
            sizes.push_back(notification.wparam);
        }
    }
    return sizes;
}

TEST_P(EngineOverLinks, TerminalExchangeLogsTheAnswerOrAnEmptyText) {
    StartDetector(GetParam());

    const auto answered = RunToEnd([](Engine& e) { return e.SendTerminalCommand("@IRID"); });
    // Hook 0 comes before the hook for the exchange, so the notifications must be collected past
    // the end of the sequence.
    EXPECT_EQ(HookCodes(answered),
              (std::vector<std::uint32_t>{kSequenceEnded, kTerminalExchangeEnded}));
    EXPECT_EQ(StateChanges(answered), (StateChangeList{{1, 20}, {20, 1}}));
    EXPECT_EQ(TerminalLogSizes(answered), (std::vector<std::uint64_t>{1}));

    // The detector stays silent to a command it does not know.
    const auto silent = RunToEnd([](Engine& e) { return e.SendTerminalCommand("@NOPE 1"); });
    EXPECT_EQ(HookCodes(silent),
              (std::vector<std::uint32_t>{kSequenceEnded, kTerminalExchangeEnded}));
    // The log grows from one entry to two even though no answer came.
    EXPECT_EQ(TerminalLogSizes(silent), (std::vector<std::uint64_t>{2}));
    // Silence is a valid outcome of a terminal command and does not fail the link.
    EXPECT_EQ(engine.LinkState(), kLinkReady);

    const SensorTerminalLog log = engine.CopyTerminalLog();
    // Must hold before the entries are indexed below.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].sent, "@IRID");
    EXPECT_EQ(log[0].received, "@IAID 1");
    EXPECT_EQ(log[1].sent, "@NOPE 1");
    EXPECT_EQ(log[1].received, "");
}

}  // namespace
}  // namespace kavrim::e2e
