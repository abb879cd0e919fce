// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kavrim {

// The ten parameter groups of the device parameter grid. Only checked groups are written to
// the detector; each has a write switch in the parameter profile.
enum class DeviceGroup : std::size_t {
    kCommons,
    kChannels,
    kSound,
    kScreen,
    kGnss,
    kModbus,
    kWiFi,
    kIp,
    kMqtt,
    kLoRa,
};

inline constexpr std::size_t kDeviceGroupCount = 10;

// One switch per group, indexed by DeviceGroup.
using DeviceGroupSwitches = std::array<bool, kDeviceGroupCount>;

// What a new profile has: every group checked.
inline constexpr DeviceGroupSwitches kAllDeviceGroupsChecked{true, true, true, true, true,
                                                             true, true, true, true, true};

// The detector block a group's parameters belong to.
enum class DeviceBlock {
    kCommon,         // groups 0-4 (group 0 also holds the serial number and verification date)
    kCommunication,  // groups 5-8
    kLoRaWan,        // group 9
};

inline constexpr bool IsChecked(const DeviceGroupSwitches& switches, DeviceGroup group) {
    return switches[static_cast<std::size_t>(group)];
}

inline constexpr void SetChecked(DeviceGroupSwitches& switches, DeviceGroup group, bool checked) {
    switches[static_cast<std::size_t>(group)] = checked;
}

// The profile key of the group's switch: "WrDevCommons" ... "WrDevLoRa".
std::string_view DeviceGroupSwitchKey(DeviceGroup group);

DeviceBlock BlockOfGroup(DeviceGroup group);

}  // namespace kavrim
