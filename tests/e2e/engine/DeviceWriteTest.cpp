// SPDX-License-Identifier: GPL-3.0-or-later
// The device write against the stand-in detector: single items, refusals and a stop half-way.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/modbus/DetectorRegisters.h"
#include "e2e/engine/EngineSimFixture.h"

namespace kavrim::e2e {
namespace {

using StateChangeList = std::vector<std::pair<std::int64_t, std::int64_t>>;

// A device write against a detector that is already known to the test.
class DeviceWriteOverLinks : public EngineOverLinks {
  protected:
    // Waits for hook 0, so it suits writes that run to their end; a stopped write posts none and
    // has to be started directly.
    std::vector<Notification> Write(const DeviceWriteRequest& request) {
        return RunToEnd([&](Engine& e) { return e.WriteDeviceParameters(request); });
    }

    // The result with exactly `items` written and nothing else attempted.
    static std::array<std::int32_t, kWriteItemCount> OnlyWritten(
        std::initializer_list<std::size_t> items) {
        // A default result has nothing attempted, so an empty list describes a write that reached
        // no item.
        DeviceWriteResult result;
        for (const std::size_t item : items) {
            result.status[item] = kWritten;
        }
        return result.status;
    }

    // Keeps the order in which the detector saw the writes and includes refused ones. Unlock and
    // lock count too, so a single item gives three entries with the item at index 1.
    std::vector<TracedRequest> Writes() const {
        std::vector<TracedRequest> writes;
        for (const TracedRequest& request : Trace()) {
            if (request.IsAnyWrite()) {
                writes.push_back(request);
            }
        }
        return writes;
    }
};

// A derived fixture is a suite of its own and does not inherit the parameters given to its base,
// so the links are listed again.
INSTANTIATE_TEST_SUITE_P(Links, DeviceWriteOverLinks, ::testing::Values(Link::kTcp, Link::kPty),
                         [](const auto& caseInfo) { return LinkName(caseInfo.param); });

TEST_P(DeviceWriteOverLinks, CommunicationBlockAloneLeavesEveryOtherItemNotAttempted) {
    StartDetector(GetParam());
    DeviceWriteRequest request;
    // The block is written whole. Starting from the detector's own copy keeps all its fields but
    // the one changed below.
    WithDetector([&](sim::SimDetector& detector) {
        request.communication = detector.Model().Blocks().Communication();
    });
    // The field is looked up by name and dereferenced unchecked, so the name must exist in the
    // table.
    SetTextField(request.communication, *FindBlockField(kCommunicationBlockFields, "WiFiSsid"),
                 "Plant-7");
    request.writeCommunication = true;

    const auto notes = Write(request);

    // The identification posts the first hook 2; the second belongs to the block and comes before
    // the hook for its result.
    EXPECT_EQ(HookCodes(notes),
              (std::vector<std::uint32_t>{kDeviceStateChanged, kDeviceStateChanged,
                                          kDeviceWriteResultChanged, kSequenceEnded}));
    EXPECT_EQ(engine.CopyWriteResult().status, OnlyWritten({kItemCommunication}));
    const DeviceState state = engine.CopyDeviceState();
    EXPECT_TRUE(state.communicationValid);
    EXPECT_EQ(state.communication, request.communication);
    EXPECT_FALSE(state.commonValid);  // not read, not written
    // The engine's copy was taken from the request, so the detector itself has to confirm that the
    // bytes arrived.
    WithDetector([&](sim::SimDetector& detector) {
        EXPECT_EQ(detector.Model().Blocks().Communication(), request.communication);
    });
}

TEST_P(DeviceWriteOverLinks, ANewModbusAddressIsUsedForEveryLaterRequest) {
    StartDetector(GetParam());
    DeviceWriteRequest request;
    request.writeAddress = true;
    request.newModbusAddress = 17;

    const auto notes = Write(request);

    EXPECT_EQ(engine.CopyWriteResult().status, OnlyWritten({kItemModbusAddress}));
    EXPECT_EQ(CountCode(notes, kDeviceWriteResultChanged), 1u);
    // Changing the address posts a hook that the other items do not.
    EXPECT_EQ(CountCode(notes, kSensorStateChanged), 1u);
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    // The engine has switched to the new address by itself, without another identification.
    EXPECT_EQ(engine.UnitIdentifier(), 17);
    const DeviceState state = engine.CopyDeviceState();
    EXPECT_TRUE(state.identifierValid);
    EXPECT_EQ(state.identifier, 17u);

    // The address goes to the old unit; the lock after it already to the new one.
    const std::vector<TracedRequest> writes = Writes();
    // The unlock, the address and the lock.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_TRUE(writes[1].IsWrite(detector::kModbusAddress));
    EXPECT_EQ(writes[1].unit, 1);
    EXPECT_EQ(writes[2].unit, 17);
    // The detector answered at 17, so both sides have switched.
    EXPECT_EQ(writes[2].result, 0);

    RunToEnd([](Engine& e) { return e.ReadDeviceParameters(); });
    EXPECT_TRUE(engine.CopyDeviceState().journalIndexesValid);
    const std::vector<TracedRequest> trace = Trace();
    // Searching from the back finds the last write, which is the lock; what follows it belongs to
    // the second read.
    const auto lastWrite =
        std::find_if(trace.rbegin(), trace.rend(),
                     [](const TracedRequest& traced) { return traced.IsAnyWrite(); });
    // The distance to the reverse end is one more than the write's index. With 10 requests and the
    // last write at index 6 it is 7, so the loop starts at the request right after the write.
    for (auto it = trace.begin() + (trace.rend() - lastWrite); it != trace.end(); ++it) {
        // Text requests are skipped, as the unit is a matter of the Modbus frames.
        if (it->kind == "modbus") {
            EXPECT_EQ(it->unit, 17) << "request at " << it->address;
            EXPECT_EQ(it->result, 0) << "request at " << it->address;
        }
    }
}

TEST_P(DeviceWriteOverLinks, TheClockIsSetToThePcTime) {
    StartDetector(GetParam());
    DeviceWriteRequest request;
    request.setClock = true;

    // The value written must lie between the readings taken before and after the write; whole
    // seconds make equality at both ends possible.
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    Write(request);
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));

    EXPECT_EQ(engine.CopyWriteResult().status, OnlyWritten({kItemClock}));
    const DeviceState state = engine.CopyDeviceState();
    EXPECT_TRUE(state.clockValid);
    EXPECT_GE(state.clock, before);
    EXPECT_LE(state.clock, after);
    // The time of reading is PC time as well, and a clock just set to PC time shows no difference
    // from it.
    EXPECT_EQ(state.timeOfReading, static_cast<std::int64_t>(state.clock));

    // A pair: the low 16 bits in the first register.
    char pair[9];
    // Eight hex digits and the terminator fill the array exactly. A clock of 1750000000 is
    // 684ee180 in hex and gives "e180684e".
    std::snprintf(pair, sizeof pair, "%04x%04x", state.clock & 0xFFFF, state.clock >> 16);
    const std::vector<TracedRequest> writes = Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_TRUE(writes[1].IsWrite(detector::kClock));
    EXPECT_EQ(writes[1].data, pair);
    WithDetector([&](sim::SimDetector& detector) {
        // Equality holds because the detector's clock does not advance after being set.
        EXPECT_EQ(detector.Model().ClockRegister().Now(), state.clock);
    });
}

TEST_P(DeviceWriteOverLinks, ClearingJournalsInADeviceWriteClearsBothJournals) {
    StartDetector(GetParam());
    DeviceWriteRequest request;
    request.clearJournals = true;

    const auto notes = Write(request);

    // Clearing is not an item with a status, so no hook for a write result is posted between the
    // identification and the end.
    EXPECT_EQ(HookCodes(notes), (std::vector<std::uint32_t>{kDeviceStateChanged, kSequenceEnded}));
    EXPECT_EQ(engine.CopyWriteResult().status, OnlyWritten({}));
    // Unlike a written value, the indexes do not become known through the clear; they need a read.
    EXPECT_FALSE(engine.CopyDeviceState().journalIndexesValid);
    const std::vector<TracedRequest> writes = Writes();
    // The polls of the command are reads, so three writes remain: unlock, command and lock.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_TRUE(writes[0].IsWrite(detector::kAccess));
    EXPECT_TRUE(writes[1].IsWrite(detector::kCommand));
    EXPECT_EQ(writes[1].data, "05000300");  // command 5, mask 3: both journals
    EXPECT_TRUE(writes[2].IsWrite(detector::kAccess));
    WithDetector([](sim::SimDetector& detector) {
        EXPECT_EQ(detector.Model().EventJournal().Count(), 0u);
        EXPECT_EQ(detector.Model().MeJournal().Count(), 0u);
    });
}

TEST_P(DeviceWriteOverLinks, AFailedIdentificationMarksNothing) {
    StartDetector(GetParam());
    // An identification answer without the number.
    WithDetector([](sim::SimDetector& detector) {
        // Takes the place of the normal answer, which carries the number after the word, as in
        // "@IAID 1".
        detector.TextCommands().Add("IRID",
                                    [](std::string_view) -> sim::TextAnswer { return "@IAID"; });
    });
    DeviceWriteRequest request;
    request.setClock = true;
    request.writeSerialNumber = true;
    request.serialNumber = "NEWSER01";

    const auto notes = Write(request);

    // No hook 2, because the identification yielded nothing to store.
    EXPECT_EQ(HookCodes(notes), (std::vector<std::uint32_t>{kSequenceEnded}));
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, 10}, {10, 1}}));
    EXPECT_EQ(engine.LinkState(), kLinkFailed);
    EXPECT_EQ(engine.CopyWriteResult().status, OnlyWritten({}));
    EXPECT_FALSE(engine.IsIdentified());
    const DeviceState state = engine.CopyDeviceState();
    // The requested clock and serial number must not show up as known merely because they were
    // asked for.
    EXPECT_FALSE(state.identifierValid || state.clockValid || state.serialNumberValid);
    // Without an identification there is no unit to address, so not even the unlock goes out.
    for (const TracedRequest& traced : Trace()) {
        EXPECT_EQ(traced.kind, "text") << "a Modbus request at " << traced.address;
    }
}

TEST_P(DeviceWriteOverLinks, AWrongDevicePasswordEndsTheWriteBeforeAnyItem) {
    StartDetector(GetParam());
    // The first of the three is the device password, the one the unlock sends.
    engine.SetPasswords({"WrongPwd", "", ""});
    DeviceWriteRequest request;
    request.setClock = true;
    request.writeSerialNumber = true;
    request.serialNumber = "NEWSER01";

    const auto notes = Write(request);

    // The identification needs no password and still posts its hook 2; the refused unlock then
    // ends the sequence.
    EXPECT_EQ(HookCodes(notes), (std::vector<std::uint32_t>{kDeviceStateChanged, kSequenceEnded}));
    EXPECT_EQ(engine.LinkState(), kLinkFailed);
    EXPECT_EQ(engine.CopyWriteResult().status, OnlyWritten({}));
    // The refused unlock and the lock that follows every unlock that went out are the only
    // writes the detector saw.
    const std::vector<TracedRequest> writes = Writes();
    // Two and not three: no item was sent between the unlock and the lock.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_TRUE(writes[0].IsWrite(detector::kAccess));
    EXPECT_EQ(writes[0].result, 3);
    EXPECT_TRUE(writes[1].IsWrite(detector::kAccess));

    // With the right password restored, a read shows that the detector still has its old serial
    // number and clock. It also shows that the engine can work again after a failed link.
    engine.SetPasswords({kDevicePassword, "", ""});
    RunToEnd([](Engine& e) { return e.ReadDeviceParameters(); });
    const DeviceState state = engine.CopyDeviceState();
    EXPECT_EQ(state.serialNumber, "00000041");
    EXPECT_EQ(state.clock, static_cast<std::uint32_t>(kFixedTime));
}

TEST_P(DeviceWriteOverLinks, AStopHalfWayLeavesTheRestNotAttemptedAndPostsNoHookZero) {
    // Every answer comes in two halves: a write takes long enough to stop it half-way.
    sim::FaultOptions slow;
    // At 150 ms between the halves of each answer, the eleven items take well over a second, which
    // leaves time for the stop.
    slow.splitAnswersMs = 150;
    StartDetector(GetParam(), Json::object(), slow);
    DeviceWriteRequest request;
    request.setClock = true;
    request.writeVerificationDate = true;
    request.verificationDate = 1750000000;
    request.writeSerialNumber = true;
    request.serialNumber = "HALFWAY1";
    WithDetector([&](sim::SimDetector& detector) {
        // Slots 0 to 4 are the occupied ones; each record is sent back just as the detector holds
        // it, since the test is about the order and not the content.
        for (int slot = 0; slot < 5; ++slot) {
            const int channel = *detector.Model().Channels().ChannelOfSlot(slot);
            request.channelRecords[static_cast<std::size_t>(slot)] =
                detector.Model().Channels().Channels()[static_cast<std::size_t>(channel)].record;
            request.writeChannelRecord[static_cast<std::size_t>(slot)] = true;
        }
        request.common = detector.Model().Blocks().Common();
        request.communication = detector.Model().Blocks().Communication();
        request.lorawan = detector.Model().Blocks().LoRaWan();
    });
    // With the clock, the date, the serial number and five records, these three blocks make eleven
    // items.
    request.writeCommon = request.writeCommunication = request.writeLoRaWan = true;

    std::vector<Notification> notes;
    // Started directly, because the helper would wait for a hook 0 that a stopped sequence never
    // posts.
    ASSERT_TRUE(engine.WriteDeviceParameters(request));
    ASSERT_TRUE(WaitFor(kDeviceWriteResultChanged, notes));  // the first item is written
    const auto late = StopAndDrain();
    notes.insert(notes.end(), late.begin(), late.end());

    EXPECT_EQ(CountCode(notes, kSequenceEnded), 0u);
    // The stop leaves no second pair, though the state is idle again.
    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, 10}}));
    EXPECT_EQ(engine.State(), kEngineIdle);
    // A stop is not a link failure, even if it cut an answer short.
    EXPECT_EQ(engine.LinkState(), kLinkReady);

    // In the order of writing: some items written, then the rest not attempted.
    const std::array<std::int32_t, kWriteItemCount> status = engine.CopyWriteResult().status;
    // The status array is indexed by item number, so this list supplies the order in which the
    // engine writes. It must follow the engine if that order changes.
    const std::size_t order[] = {kItemClock,
                                 kItemVerificationDate,
                                 kItemSerialNumber,
                                 kItemChannelRecord0,
                                 kItemChannelRecord0 + 1,
                                 kItemChannelRecord0 + 2,
                                 kItemChannelRecord0 + 3,
                                 kItemChannelRecord0 + 4,
                                 kItemCommon,
                                 kItemCommunication,
                                 kItemLoRaWan};
    std::size_t written = 0;
    // The length is tested first, so the status is not looked up past the end of the list.
    while (written < std::size(order) && status[order[written]] == kWritten) {
        ++written;
    }
    EXPECT_GE(written, 1u);
    EXPECT_LT(written, std::size(order));
    // The item whose answer the stop cut short, if any, is not confirmed: failed.
    const std::size_t cut = status[order[written]] == kWriteFailed ? 1 : 0;
    // With two items written and one cut short, everything from index 3 on must be untouched.
    for (std::size_t i = written + cut; i < std::size(order); ++i) {
        EXPECT_EQ(status[order[i]], kNotAttempted) << "item " << order[i];
    }
    // The detector saw the unlock, exactly the items attempted, and the lock last.
    const std::vector<TracedRequest> writes = Writes();
    // The ones stand for the unlock and the lock. Two items written and one cut short give 1 + 2 +
    // 1 + 1 = 5 writes.
    EXPECT_EQ(writes.size(), 1 + written + cut + 1);
    ASSERT_FALSE(writes.empty());
    // The lock goes out even after a stop, so the detector is not left unlocked.
    EXPECT_TRUE(writes.back().IsWrite(detector::kAccess));
}

TEST_P(DeviceWriteOverLinks, ADetectorAtAddress17IsIdentifiedReadAndWritten) {
    // The engine is not told about the address here; it has to learn it from the identification.
    StartDetector(GetParam(), {{"modbus_address", 17}});

    RunToEnd([](Engine& e) { return e.ReadDeviceParameters(); });
    const DeviceState state = engine.CopyDeviceState();
    EXPECT_TRUE(state.identifierValid);
    EXPECT_EQ(state.identifier, 17u);
    // Covers the ten reads that follow the identification, each of which has to reach unit 17.
    EXPECT_TRUE(state.firmwareVersionValid && state.moduleFirmwareVersionValid &&
                state.clockValid && state.verificationDateValid && state.serialNumberValid &&
                state.devEuiValid && state.commonValid && state.communicationValid &&
                state.lorawanValid && state.journalIndexesValid);

    DeviceWriteRequest request;
    request.writeSerialNumber = true;
    request.serialNumber = "SEVENTN1";
    Write(request);
    EXPECT_EQ(engine.CopyWriteResult().status, OnlyWritten({kItemSerialNumber}));
    EXPECT_EQ(engine.LinkState(), kLinkReady);

    // Every frame carried unit 17, and every one was answered.
    for (const TracedRequest& traced : Trace()) {
        // The identification is a text request and is left out; the read and the write are both
        // still in the trace.
        if (traced.kind == "modbus") {
            EXPECT_EQ(traced.unit, 17) << "request at " << traced.address;
            EXPECT_EQ(traced.result, 0) << "request at " << traced.address;
        }
    }
}

}  // namespace
}  // namespace kavrim::e2e
