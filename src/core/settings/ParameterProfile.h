// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

#include "core/device/DeviceGroups.h"
#include "core/device/DeviceProfile.h"
#include "core/settings/SensorProfile.h"

namespace kavrim {

inline constexpr std::size_t kStoredSensorProfiles = 7;  // channels 1-7
// The detector has a slot for an eighth channel; its profile is kept but never stored.
inline constexpr std::size_t kSensorProfileSlots = 8;

// Everything the two parameter pages write, as one set that can be saved to a file and written
// to many detectors.
struct ParameterProfile {
    bool wrSensor = true;  // write the sensor module's parameters
    bool wrModbus = true;  // write the detector's channel record
    std::array<SensorProfile, kSensorProfileSlots> sensors{};
    DeviceGroupSwitches deviceGroups = kAllDeviceGroupsChecked;
    DeviceProfile device;

    friend bool operator==(const ParameterProfile&, const ParameterProfile&) = default;
};

}  // namespace kavrim
