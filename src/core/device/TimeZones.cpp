// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/TimeZones.h"

#include <algorithm>
#include <cstdio>

namespace kavrim {

// Rows run from west to east, and inserting or moving one renumbers the keys after it.
constexpr std::array<DeviceOption, kTimeZoneCount> kTimeZoneOptions{{
    {"-12:00", -43200}, {"-11:00", -39600}, {"-10:00", -36000}, {"-9:30", -34200},
    {"-9:00", -32400},  {"-8:00", -28800},  {"-7:00", -25200},  {"-6:00", -21600},
    {"-5:00", -18000},  {"-4:00", -14400},  {"-3:30", -12600},  {"-3:00", -10800},
    {"-2:00", -7200},   {"-1:00", -3600},   {"+0:00", 0},       {"+1:00", 3600},
    {"+2:00", 7200},    {"+3:00", 10800},   {"+3:30", 12600},   {"+4:00", 14400},
    {"+4:30", 16200},   {"+5:00", 18000},   {"+5:30", 19800},   {"+5:45", 20700},
    {"+6:00", 21600},   {"+6:30", 23400},   {"+7:00", 25200},   {"+8:00", 28800},
    {"+8:45", 31500},   {"+9:00", 32400},   {"+9:30", 34200},   {"+10:00", 36000},
    {"+10:30", 37800},  {"+11:00", 39600},  {"+12:00", 43200},  {"+12:45", 45900},
    {"+13:00", 46800},  {"+14:00", 50400},
}};

std::int32_t TimeZoneOffsetForKey(std::int64_t key) {
    if (key < 0 || key >= kTimeZoneCount) {
        return 0;
    }
    return kTimeZoneOptions[static_cast<std::size_t>(key)].value;
}

std::optional<int> TimeZoneKey(std::int64_t offset) {
    // For example, 10800 is found at index 17, which TimeZoneOffsetForKey turns back into 10800.
    const auto it =
        std::find_if(kTimeZoneOptions.begin(), kTimeZoneOptions.end(),
                     [offset](const DeviceOption& zone) { return zone.value == offset; });
    if (it == kTimeZoneOptions.end()) {
        return std::nullopt;
    }
    return static_cast<int>(it - kTimeZoneOptions.begin());
}

std::string TimeZoneText(std::int64_t offset) {
    const long long hours = offset / 3600;
    // The sign is dropped first because % of a negative number is not positive: -34200 leaves 1800
    // seconds, so the text is -9:30.
    const long long minutes = (offset < 0 ? -offset : offset) % 3600 / 60;
    char text[48];
    std::snprintf(text, sizeof text, "%+02lld:%02lld", hours, minutes);
    return text;
}

}  // namespace kavrim
