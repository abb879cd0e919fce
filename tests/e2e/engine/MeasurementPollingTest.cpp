// SPDX-License-Identifier: GPL-3.0-or-later
// Measurement polling against detectors with different channels.
#include "core/modbus/DetectorRegisters.h"
#include "e2e/engine/EngineSimFixture.h"
#include "sim/ChannelRecords.h"

namespace kavrim::e2e {
namespace {

// Runs measurement polling against the simulated detector and checks which channels the engine
// reads and when a poll yields points. Each test starts the detector, then polling, and counts
// point list notifications to know how far polling has come. Engine state is copied while polling
// still runs; after StopAndDrain the checks use those copies and, in the mask test, the request
// trace.
TEST_F(EngineSimFixture, APollWithoutAValidChannelEmptiesThePointList) {
    StartDetector(Link::kTcp);
    std::vector<Notification> notes;
    ASSERT_TRUE(engine.StartMeasurements());
    for (int list = 0; list < 2; ++list) {  // emptied, then one poll
        ASSERT_TRUE(WaitFor(kPointListChanged, notes));
    }
    ASSERT_FALSE(engine.CopyPoints().Empty());

    // Clears the flag in the detector's own records while the engine keeps polling, so the change
    // has to be picked up by a later poll.
    WithDetector([](sim::SimDetector& detector) {
        for (sim::ChannelSetup& channel : detector.Model().Channels().Channels()) {
            layout::StoreField(channel.record, layout::channel_record::kPollingEnabled, 0);
        }
    });
    // A poll already under way may still have seen the channels enabled.
    bool emptied = false;
    for (int poll = 0; poll < 3 && !emptied; ++poll) {
        ASSERT_TRUE(WaitFor(kPointListChanged, notes));
        emptied = engine.CopyPoints().Empty();
    }
    const DeviceState state = engine.CopyDeviceState();
    StopAndDrain();

    EXPECT_TRUE(emptied);
    EXPECT_TRUE(state.channelStatusValid && state.channelValuesValid);
    // Bit 0 of the status stays set, so the list empties because of the cleared record flag, not
    // for lack of status or values.
    for (std::size_t slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(state.channelStatus[slot] & 1, 1) << "slot " << slot;
    }
}

// How many channels a SensorsMask polls, and what is read for them.
struct MaskCase {
    const char* name;
    int mask;
    // Must equal the number of bits set in mask: 0b1000101 has bits 0, 2 and 6, so 3.
    std::size_t polled;
};

class PolledChannels : public EngineSimFixture, public ::testing::WithParamInterface<MaskCase> {};

INSTANTIATE_TEST_SUITE_P(Masks, PolledChannels,
                         ::testing::Values(MaskCase{"None", 0, 0},
                                           MaskCase{"Channels1And3And7", 0b1000101, 3}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_P(PolledChannels, ReadsTheRecordsStatusAndValuesOfThePolledChannelsOnly) {
    const MaskCase& mask = GetParam();
    StartDetector(Link::kTcp, {{"common", {{"SensorsMask", mask.mask}}}});
    std::vector<Notification> notes;
    ASSERT_TRUE(engine.StartMeasurements());
    for (int list = 0; list < 3; ++list) {  // emptied, then two polls
        ASSERT_TRUE(WaitFor(kPointListChanged, notes));
    }
    const DeviceState state = engine.CopyDeviceState();
    const SensorCalibrationLoopMeasurements points = engine.CopyPoints();
    StopAndDrain();

    // Nothing to read for no channel, and nothing missing either.
    EXPECT_TRUE(state.channelStatusValid);
    EXPECT_TRUE(state.channelValuesValid);
    EXPECT_TRUE(state.environmentValid);
    for (std::size_t slot = 0; slot < detector::kChannelSlots; ++slot) {
        // Polled channels are packed from slot 0: channels 1, 3 and 7 fill slots 0, 1 and 2, not
        // 0, 2 and 6.
        EXPECT_EQ(state.channelRecordValid[slot], slot < mask.polled) << "slot " << slot;
        if (slot >= mask.polled) {
            EXPECT_EQ(state.channelValues[slot], kAbsentValue) << "slot " << slot;
            EXPECT_EQ(state.channelStatus[slot], 0) << "slot " << slot;
        }
    }
    std::size_t statusReads = 0;
    std::size_t valueReads = 0;
    for (const TracedRequest& traced : Trace()) {
        if (traced.IsRead(detector::kChannelStatus)) {
            ++statusReads;
        }
        if (traced.IsRead(detector::kChannelValues)) {
            ++valueReads;
            // Two registers per polled channel, so 6 for three channels.
            EXPECT_EQ(traced.count, static_cast<int>(2 * mask.polled));
        }
        // Each record has its own address, base plus slot; with three channels only offsets 0 to 2
        // may occur.
        if (traced.kind == "modbus" && traced.address >= detector::kChannelRecordBase &&
            traced.address < detector::kChannelRecordBase + detector::kChannelSlots) {
            EXPECT_LT(static_cast<std::size_t>(traced.address - detector::kChannelRecordBase),
                      mask.polled);
        }
    }
    EXPECT_EQ(statusReads, mask.polled == 0 ? 0u : valueReads);
    // Also keeps the comparison above from passing as 0 == 0 when channels are polled.
    EXPECT_EQ(valueReads == 0, mask.polled == 0);

    // A point is kept only when some channel has a value.
    EXPECT_EQ(points.Empty(), mask.polled == 0);
    // With mask 0 the list is empty and this loop checks nothing.
    for (std::size_t i = 0; i < points.Size(); ++i) {
        for (std::size_t slot = 0; slot < kPointChannelCount; ++slot) {
            EXPECT_EQ(points[i].valid[kPointChannelBegin + slot], slot < mask.polled);
        }
    }
}

}  // namespace
}  // namespace kavrim::e2e
