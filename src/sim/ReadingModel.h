// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "sim/ChannelRecords.h"

namespace kavrim::sim {

// What a channel reports at one instant: the state byte of the live readings, the value, and the
// threshold marks a measurement record stores for it.
struct ChannelSample {
    std::uint8_t status = 0;            // ChannelStateBit
    std::uint32_t value = 0xFFFFFFFFu;  // float bits; FFFFFFFF: no value
    std::uint32_t marks = 0;            // me_journal::ThresholdMark bits
};

// The gas each channel sees, as a function of the time and the seed only, so live readings and
// the measurement journal tell the same story and tests can rely on its shape.
//
// A gas that alarms when it rises (CO, H2S, CH4, ...) drifts on a slow wave between nothing and
// a little over its first upper threshold, with some noise, and now and then a short peak past
// its second threshold. A gas that alarms when it drops (oxygen: it has a lower threshold) stays
// near its normal level (20.9 % for oxygen) with now and then a short dip below its lower
// thresholds. Every value stays within the record's limits.
class ReadingModel {
  public:
    explicit ReadingModel(std::uint64_t seed) : seed_(seed) {}

    float Concentration(const ChannelRecord& record, int channel, double seconds) const;
    // The channel's sample at `seconds`: none for a channel that is not polled (record byte 4 is
    // 0) or whose sensor is faulty, else the concentration and the thresholds it is beyond.
    ChannelSample Sample(const ChannelSetup& setup, int channel, double seconds) const;

  private:
    double Noise(int channel, double seconds) const;
    double Phase(int channel, std::uint64_t which) const;

    std::uint64_t seed_;
};

// The state bits and marks of a value against the record's thresholds. Threshold 2 wins over 1,
// an upper threshold over a lower one; the marks name every threshold the value is beyond.
ChannelSample JudgeValue(const ChannelRecord& record, float value);

}  // namespace kavrim::sim
