// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensors/AlarmThresholds.h"

#include "core/sensors/SubstanceCatalogue.h"

namespace kavrim {
namespace {

// The catalogue's -1 and anything else not above 0 mean no threshold.
std::optional<float> ThresholdIfSet(float value) {
    return value > 0 ? std::optional<float>(value) : std::nullopt;
}

}  // namespace

AlarmThresholds DefaultAlarmThresholds(int substance, int range) {
    const RangeLimits limits = RangeLimitsOf(substance, range);
    AlarmThresholds thresholds;
    // For oxygen with limits 18 and 23, lower1 becomes 18 and upper1 becomes 23; upper2 and lower2
    // stay empty.
    if (substance == kOxygenSubstance && range != kOxygenInHydrogenRange) {
        thresholds.upper1 = ThresholdIfSet(limits.threshold2);
        thresholds.lower1 = ThresholdIfSet(limits.threshold1);
    } else {
        thresholds.upper1 = ThresholdIfSet(limits.threshold1);
        thresholds.upper2 = ThresholdIfSet(limits.threshold2);
    }
    return thresholds;
}

}  // namespace kavrim
