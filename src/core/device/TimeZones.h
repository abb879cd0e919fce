// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/device/DeviceOption.h"

namespace kavrim {

// The time zones the detector offers, as offsets from UTC in seconds, in drop-down key order.
inline constexpr int kTimeZoneCount = 38;
extern const std::array<DeviceOption, kTimeZoneCount> kTimeZoneOptions;

// A key outside the table gives UTC.
std::int32_t TimeZoneOffsetForKey(std::int64_t key);
// The key of an offset, or nullopt for an offset that is not in the table.
std::optional<int> TimeZoneKey(std::int64_t offset);

// "+3:00", "-9:30", "+0:00": signed whole hours (truncated toward zero), then minutes. An
// offset just below zero keeps the plus sign, as the detector's own display does.
std::string TimeZoneText(std::int64_t offset);

}  // namespace kavrim
