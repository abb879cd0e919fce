// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceGroups.h"

namespace kavrim {
namespace {

// Indexed by DeviceGroup, so the order must follow the enumerators.
constexpr std::array<std::string_view, kDeviceGroupCount> kSwitchKeys{
    "WrDevCommons", "WrDevChannels", "WrDevSound", "WrDevScreen", "WrDevGnss",
    "WrDevModbus",  "WrDevWiFi",     "WrDevIp",    "WrDevMqtt",   "WrDevLoRa",
};

}  // namespace

std::string_view DeviceGroupSwitchKey(DeviceGroup group) {
    const auto index = static_cast<std::size_t>(group);
    return index < kSwitchKeys.size() ? kSwitchKeys[index] : std::string_view();
}

DeviceBlock BlockOfGroup(DeviceGroup group) {
    if (group == DeviceGroup::kLoRa) {
        return DeviceBlock::kLoRaWan;
    }
    // Relies on enumerator order: groups before kModbus are common, kModbus to kMqtt are
    // communication.
    return group < DeviceGroup::kModbus ? DeviceBlock::kCommon : DeviceBlock::kCommunication;
}

}  // namespace kavrim
