// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace kavrim {

// The four alarm thresholds of a detector channel; empty = no threshold.
struct AlarmThresholds {
    std::optional<float> upper1;
    std::optional<float> upper2;
    std::optional<float> lower1;
    std::optional<float> lower2;
};

// The thresholds a channel gets from the catalogue when the user set none. Oxygen alarms both
// ways: outside "O2@H2" its threshold 2 is the upper alarm and threshold 1 the lower one. An
// unknown substance or range gives none.
AlarmThresholds DefaultAlarmThresholds(int substance, int range);

}  // namespace kavrim
