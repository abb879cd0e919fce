// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "DetectorFixture.h"
#include "core/base/ByteOrder.h"
#include "core/measurements/ChannelStateText.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/ChannelRecords.h"
#include "sim/ReadingModel.h"

namespace kavrim::sim {
namespace {

using namespace detector;
using test::DetectorFixture;
using test::FloatWord;
using test::Word;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kStateBitsOfTheThreshold2Up = kChannelThresholdExceeded | kChannelThreshold2;
constexpr std::uint8_t kStateBitsOfTheThreshold1Down =
    kChannelThresholdExceeded | kChannelThresholdLower;

class LiveReadingsTest : public DetectorFixture {};

TEST_F(LiveReadingsTest, SlotsFollowTheSetBitsOfTheMask) {
    Start(R"({"common": {"SensorsMask": 69}})");  // 0b1000101: channels 1, 3 and 7
    const ChannelSetups channels = DefaultChannels();
    const int expected[] = {0, 2, 6};
    for (std::uint16_t slot = 0; slot < 3; ++slot) {
        // Record addresses advance by one per slot, not by the length of a record: slot 1 is read
        // whole from base + 1.
        const Bytes record = ReadOk(kChannelRecordBase + slot, kChannelRecordRegisters);
        const auto& held = channels[static_cast<std::size_t>(expected[slot])].record;
        EXPECT_TRUE(std::equal(record.begin(), record.end(), held.begin())) << "slot " << slot;
    }
    Bytes image;
    EXPECT_EQ(Read(kChannelRecordBase + 3, kChannelRecordRegisters, image),
              kExceptionIllegalAddress);
    const Bytes status = ReadOk(kChannelStatus, kChannelStatusRegisters);
    EXPECT_EQ(Bytes(status.begin() + 3, status.end()), Bytes(5, 0));
    const Bytes values = ReadOk(kChannelValues, 16);
    // Sixteen registers hold eight 32-bit words, one per slot: slots 0 to 2 carry values, slots 3
    // to 7 the absent marker.
    for (std::size_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(Word(values, slot) == kAbsentValue, slot >= 3) << "slot " << slot;
    }

    // A new mask moves the channels between the slots at once.
    ASSERT_EQ(Unlock(), 0);
    // The mask is the first four bytes of the block, lowest byte first. The block is read and
    // written back whole so that its other settings keep their values; 0b10 leaves channel 2
    // alone, now in slot 0.
    Bytes common = ReadOk(kCommonBlock, kCommonBlockRegisters);
    StoreLe32(common.data(), 0b10);
    ASSERT_EQ(Write(kCommonBlock, common), 0);
    const Bytes record = ReadOk(kChannelRecordBase, kChannelRecordRegisters);
    EXPECT_EQ(layout::LoadField(record, layout::channel_record::kSubstance),
              layout::LoadField(channels[1].record, layout::channel_record::kSubstance));
    EXPECT_EQ(Read(kChannelRecordBase + 1, kChannelRecordRegisters, image),
              kExceptionIllegalAddress);
}

TEST_F(LiveReadingsTest, ADisabledOrFaultyChannelHasNoValue) {
    Start(R"({"channels": [{"channel": 2, "enabled": false}, {"channel": 4, "faulty": true}]})");
    const Bytes status = ReadOk(kChannelStatus, kChannelStatusRegisters);
    const Bytes values = ReadOk(kChannelValues, 10);
    // Channel 2 of the JSON is slot 1 and channel 4 is slot 3, since no channel before them is
    // masked out here.
    EXPECT_EQ(status[1], kChannelDisabled);
    EXPECT_EQ(Word(values, 1), kAbsentValue);
    EXPECT_EQ(status[3], kChannelSensorFaulty);
    EXPECT_EQ(Word(values, 3), kAbsentValue);
    EXPECT_NE(Word(values, 0), kAbsentValue);

    // Enabling it again by its record brings its value back.
    ASSERT_EQ(Unlock(), 0);
    Bytes record = ReadOk(kChannelRecordBase + 1, kChannelRecordRegisters);
    layout::StoreField(record, layout::channel_record::kPollingEnabled, 1);
    ASSERT_EQ(Write(kChannelRecordBase + 1, record), 0);
    EXPECT_NE(Word(ReadOk(kChannelValues, 10), 1), kAbsentValue);
}

// The first instant after `from`, in steps of `step` seconds, at which the channel's sample
// carries `status`; 0 when there is none within two days.
std::int64_t FindInstant(const ReadingModel& model, int channel, std::uint8_t status,
                         std::int64_t from, std::int64_t step) {
    const ChannelSetup setup = DefaultChannels()[static_cast<std::size_t>(channel)];
    // Two days are 172800 seconds, so a step of 5 tries up to 34560 instants. The status must
    // match exactly: a sample with a further bit set is passed over.
    for (std::int64_t t = from; t < from + 2 * 86400; t += step) {
        if (model.Sample(setup, channel, static_cast<double>(t)).status == status) {
            return t;
        }
    }
    return 0;
}

TEST_F(LiveReadingsTest, ThresholdCrossingsShowInTheStatusBytes) {
    // The search only helps if the detector computes the same readings, so the model takes the
    // default seed and FindInstant the default setups.
    const ReadingModel model(kDefaultSeed);
    const std::int64_t peak = FindInstant(model, 0, kStateBitsOfTheThreshold2Up, 1'718'000'000, 5);
    const std::int64_t dip = FindInstant(model, 2, kStateBitsOfTheThreshold1Down, 1'718'000'000, 5);
    ASSERT_NE(peak, 0) << "CO never passes its threshold 2";
    ASSERT_NE(dip, 0) << "O2 never drops below its lower threshold";

    Start("{\"fixed_time\": " + std::to_string(peak) + "}");
    Bytes status = ReadOk(kChannelStatus, kChannelStatusRegisters);
    EXPECT_EQ(status[0], kStateBitsOfTheThreshold2Up);
    EXPECT_GE(FloatWord(ReadOk(kChannelValues, 10), 0), 100.0f);

    Start("{\"fixed_time\": " + std::to_string(dip) + "}");
    status = ReadOk(kChannelStatus, kChannelStatusRegisters);
    EXPECT_EQ(status[2], kStateBitsOfTheThreshold1Down);
    EXPECT_LE(FloatWord(ReadOk(kChannelValues, 10), 2), 18.0f);
}

TEST(ReadingModelTest, ReadingsStayWithinTheLimitsAndCrossThresholdsOnlyNowAndThen) {
    const ReadingModel model(kDefaultSeed);
    const ChannelSetups channels = DefaultChannels();
    for (int channel = 0; channel < kPhysicalChannels; ++channel) {
        const ChannelRecord& record = channels[static_cast<std::size_t>(channel)].record;
        const float lower = *layout::LoadFloatField(record, layout::channel_record::kLowerLimit);
        const float upper = *layout::LoadFloatField(record, layout::channel_record::kUpperLimit);
        int alarms = 0;
        int samples = 0;
        // A day in steps of 30 seconds gives 2880 samples, so between 1 and 719 of them may carry
        // a nonzero status.
        for (double t = 1'718'000'000; t < 1'718'000'000 + 86400; t += 30, ++samples) {
            const ChannelSample sample = model.Sample(channels[channel], channel, t);
            const float value = FloatFromBits(sample.value);
            // A NaN fails both comparisons, so it is caught too. ASSERT ends the whole test at the
            // first bad sample.
            ASSERT_TRUE(value >= lower && value <= upper) << "channel " << channel << " " << value;
            alarms += sample.status != 0 ? 1 : 0;
        }
        EXPECT_GT(alarms, 0) << "channel " << channel << " never alarms in a day";
        EXPECT_LT(alarms, samples / 4) << "channel " << channel << " alarms too often";
    }
}

TEST(ReadingModelTest, TheSeedAndTheTimeAloneDecideTheReadings) {
    const ChannelSetup co = DefaultChannels()[0];
    const ReadingModel one(1);
    const ReadingModel again(1);
    const ReadingModel other(2);
    int differing = 0;
    // Sixty instants, one a minute. Equal seeds must agree exactly at each of them, though the
    // models are separate objects; different seeds need to differ just once.
    for (double t = 1'718'000'000; t < 1'718'000'000 + 3600; t += 60) {
        EXPECT_EQ(one.Concentration(co.record, 0, t), again.Concentration(co.record, 0, t));
        differing += one.Concentration(co.record, 0, t) != other.Concentration(co.record, 0, t);
    }
    EXPECT_GT(differing, 0);
}

TEST_F(LiveReadingsTest, ReadingsChangeOncePerPollingPeriod) {
    Start(R"({"fixed_time": 1718000000, "common": {"MePeriod": 10}})");  // on a period start
    const Bytes first = ReadOk(kChannelValues, 10);
    // Advance takes milliseconds. Nine seconds stay inside the ten-second period, so the bytes
    // must not change; one more second reaches 1718000010, the next period start.
    WithDetector([](SimDetector& d) { d.Model().Time().Advance(9000); });
    EXPECT_EQ(ReadOk(kChannelValues, 10), first);
    WithDetector([](SimDetector& d) { d.Model().Time().Advance(1000); });
    EXPECT_NE(ReadOk(kChannelValues, 10), first);
}

TEST_F(LiveReadingsTest, EnvironmentAndPositionArePlausibleAndCanBeFixed) {
    Start();
    const Bytes environment = ReadOk(kEnvironment, kEnvironmentRegisters);
    EXPECT_GT(FloatWord(environment, 0), -40.0f);
    EXPECT_LT(FloatWord(environment, 0), 50.0f);
    EXPECT_GT(FloatWord(environment, 1), 0.0f);
    EXPECT_LT(FloatWord(environment, 1), 100.0f);
    EXPECT_GT(FloatWord(environment, 2), 88.0f);
    EXPECT_LT(FloatWord(environment, 2), 125.0f);
    EXPECT_LE(environment[12], 2) << "battery state";
    EXPECT_LE(environment[13], 100) << "battery charge";
    // The voltage starts at byte 14, after three 4-byte floats and two battery bytes, so it is not
    // at a multiple of four like the floats.
    const std::uint32_t voltage = LoadLe32(environment.data() + 14);
    EXPECT_GT(voltage, 3000u);
    EXPECT_LT(voltage, 4500u);
    const Bytes position = ReadOk(kPosition, kPositionRegisters);
    EXPECT_NEAR(FloatWord(position, 0), 55.75f, 0.01f);
    EXPECT_NEAR(FloatWord(position, 1), 37.62f, 0.01f);

    // State 5 lies outside the 0 to 2 accepted above for a computed one, which shows that a fixed
    // value is passed on as given. A null makes the temperature absent, and GnssEnable 0 does the
    // same to both coordinates.
    Start(R"({"environment": {"battery_state": 5, "temperature": null},
              "common": {"GnssEnable": 0}})");
    const Bytes fixed = ReadOk(kEnvironment, kEnvironmentRegisters);
    EXPECT_EQ(fixed[12], 5);
    EXPECT_EQ(Word(fixed, 0), kAbsentValue);
    const Bytes noReceiver = ReadOk(kPosition, kPositionRegisters);
    EXPECT_EQ(Word(noReceiver, 0), kAbsentValue);
    EXPECT_EQ(Word(noReceiver, 1), kAbsentValue);
}

}  // namespace
}  // namespace kavrim::sim
