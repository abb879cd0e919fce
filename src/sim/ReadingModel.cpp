// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ReadingModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/ByteOrder.h"
#include "core/journals/JournalRecords.h"
#include "core/measurements/ChannelStateText.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "sim/SeededRandom.h"

namespace kavrim::sim {
namespace {

using namespace layout::channel_record;

// Computes a gas value from slow sine waves, hashed noise and rare excursions, then judges it
// against the thresholds of the channel record. Sample() handles disabled and faulty channels
// first, then passes the result of Concentration() to JudgeValue(). Noise and phases come from
// hashes of the seed and the channel, so no state is carried from one call to the next and
// instants can be asked for in any order.
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kNormalOxygen = 20.9;  // %

// Periods in seconds, a little different per channel so channels do not move in step.
constexpr double kDriftPeriod = 1500;
constexpr double kPeakPeriod = 5400;
constexpr double kDipPeriod = 7200;
constexpr double kPeriodStepPerChannel = 240;

// A peak or dip is a sine raised to this power: near zero most of the period, a few minutes up.
constexpr double kExcursionSharpness = 30;
// How far past the threshold an excursion goes, as a share of the way there.
constexpr double kExcursionOvershoot = 1.1;

double Wave(double seconds, double period, double phase) {
    return std::sin(kTwoPi * seconds / period + phase);
}

// The negative half of the sine is cut off before the power is taken; the exponent is even, so it
// would otherwise give a second peak in each period. A sine of 0.9 yields only about 0.04, which
// keeps the excursion short.
double Excursion(double seconds, double period, double phase) {
    return std::pow(std::max(0.0, Wave(seconds, period, phase)), kExcursionSharpness);
}

}  // namespace

// Doubling and subtracting one turns a hash between 0 and 1 into noise between -1 and 1. The time
// is cut to whole seconds, so 12.2 and 12.9 get the same noise.
double ReadingModel::Noise(int channel, double seconds) const {
    return 2 * HashUnit(seed_, static_cast<std::uint64_t>(channel),
                        static_cast<std::uint64_t>(static_cast<std::int64_t>(seconds))) -
           1;
}

// The altered seed keeps the phases apart from the noise, which hashes the same channel numbers.
// Concentration() uses `which` 0 for the drift and 1 for the peak or dip.
double ReadingModel::Phase(int channel, std::uint64_t which) const {
    return kTwoPi * HashUnit(seed_ ^ 0xFA5Eull, static_cast<std::uint64_t>(channel), which);
}

float ReadingModel::Concentration(const ChannelRecord& record, int channel, double seconds) const {
    const std::optional<float> lowerLimit = layout::LoadFloatField(record, kLowerLimit);
    const std::optional<float> upperLimit = layout::LoadFloatField(record, kUpperLimit);
    const std::optional<float> upper1 = layout::LoadFloatField(record, kUpperThreshold1);
    const std::optional<float> upper2 = layout::LoadFloatField(record, kUpperThreshold2);
    const std::optional<float> lower1 = layout::LoadFloatField(record, kLowerThreshold1);
    const std::optional<float> lower2 = layout::LoadFloatField(record, kLowerThreshold2);
    const double bottom = lowerLimit.value_or(0.0f);
    // Without an upper limit the range is 100 wide. The maximum keeps top from falling below
    // bottom, which std::clamp at the end requires.
    const double top =
        std::max<double>(upperLimit.value_or(static_cast<float>(bottom + 100)), bottom);
    // Channel 2 gets 480 s more on each wave: its drift takes 1980 s and its peaks come every 5880
    // s.
    const double stretch = kPeriodStepPerChannel * channel;

    double value = 0;
    if (lower1 || lower2) {
        // The second lower threshold, where there is one, sets the depth of the dip; the first
        // serves only in its absence.
        const double floor = lower2 ? *lower2 : *lower1;
        const double ceiling = upper1 ? *upper1 : upper2 ? *upper2 : top;
        const bool oxygen = layout::LoadField(record, kSubstance) == kOxygenSubstance;
        // 20.9 is taken only when it lies strictly between the two bounds; otherwise, and for
        // other substances, the middle is normal, so 10 and 30 give 20.
        const double normal = oxygen && floor < kNormalOxygen && kNormalOxygen < ceiling
                                  ? kNormalOxygen
                                  : (floor + ceiling) / 2;
        // With normal at 20.9 and the floor at 18, the dip is 1.1 * 2.9 = 3.19, which reaches
        // 17.71 before drift and noise.
        const double dip = kExcursionOvershoot * (normal - floor);
        value = normal * (1 + 0.004 * Wave(seconds, kDriftPeriod + stretch, Phase(channel, 0)) +
                          0.002 * Noise(channel, seconds)) -
                dip * Excursion(seconds, kDipPeriod + stretch, Phase(channel, 1));
    } else {
        // With no upper threshold at all, a fifth of the range stands in for one: 20 for limits 0
        // to 100.
        const double alarm = upper1 ? *upper1 : upper2 ? *upper2 : bottom + 0.2 * (top - bottom);
        const double span = alarm - bottom;
        // Nothing for a while, then up to a little over the first threshold.
        const double level = 0.4 + 0.65 * Wave(seconds, kDriftPeriod + stretch, Phase(channel, 0));
        // The level swings from -0.25 to 1.05 and its negative part is held at zero. The noise is
        // added after that, so the value can dip under bottom until the final clamp. For a span of
        // 20 the drift tops out at 21, give or take 0.4.
        value = bottom + span * (std::max(0.0, level) + 0.02 * Noise(channel, seconds));
        if (upper2) {
            // The peak comes on top of the drift: with bottom 0 and a second threshold of 40 it
            // adds up to 44.
            value += kExcursionOvershoot * (*upper2 - bottom) *
                     Excursion(seconds, kPeakPeriod + stretch, Phase(channel, 1));
        }
    }
    return static_cast<float>(std::clamp(value, bottom, top));
}

// Marks are worked out first and the status is derived from them. A value equal to a threshold
// counts as beyond it, and an absent threshold is never exceeded. With upper thresholds 20 and 40,
// a value of 45 sets both upper marks, but the status reports threshold 2.
ChannelSample JudgeValue(const ChannelRecord& record, float value) {
    using namespace me_journal;
    const auto beyondUpper = [&](const layout::ImageField& field) {
        const std::optional<float> threshold = layout::LoadFloatField(record, field);
        return threshold && value >= *threshold;
    };
    const auto beyondLower = [&](const layout::ImageField& field) {
        const std::optional<float> threshold = layout::LoadFloatField(record, field);
        return threshold && value <= *threshold;
    };
    ChannelSample sample;
    sample.value = BitsFromFloat(value);
    const auto mark = [](bool beyond, std::uint32_t bit) { return beyond ? bit : 0u; };
    sample.marks = mark(beyondUpper(kUpperThreshold1), kUpper1) |
                   mark(beyondUpper(kUpperThreshold2), kUpper2) |
                   mark(beyondLower(kLowerThreshold1), kLower1) |
                   mark(beyondLower(kLowerThreshold2), kLower2);
    if (sample.marks & kUpper2) {
        sample.status = kChannelThresholdExceeded | kChannelThreshold2;
    } else if (sample.marks & kUpper1) {
        sample.status = kChannelThresholdExceeded;
    } else if (sample.marks & kLower2) {
        sample.status = kChannelThresholdExceeded | kChannelThresholdLower | kChannelThreshold2;
    } else if (sample.marks & kLower1) {
        sample.status = kChannelThresholdExceeded | kChannelThresholdLower;
    }
    return sample;
}

// Disabled is tested before faulty, so a channel that is both reports disabled. Both early returns
// leave the value at FFFFFFFF and the marks at 0.
ChannelSample ReadingModel::Sample(const ChannelSetup& setup, int channel, double seconds) const {
    ChannelSample sample;
    if (layout::LoadField(setup.record, kPollingEnabled) == 0) {
        sample.status = kChannelDisabled;
        return sample;
    }
    if (setup.faulty) {
        sample.status = kChannelSensorFaulty;
        return sample;
    }
    return JudgeValue(setup.record, Concentration(setup.record, channel, seconds));
}

}  // namespace kavrim::sim
