// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/settings/KeyValueStore.h"
#include "core/settings/ParameterProfile.h"

namespace kavrim {

// One routine pair for a parameter profile in the settings store and in a profile file: the
// same sections ("Profile", "ProfileSensor_0".."ProfileSensor_6", "Device"), keys and formats
// (integers "%d", floats "%f", texts as they are). Reading takes the default of every missing
// key and applies every load rule.
ParameterProfile ReadParameterProfile(const KeyValueStore& store);
// The sections: the write switches, the detector's parameters, sensor profile `index`.
inline constexpr std::string_view kProfileSwitchesSection = "Profile";
inline constexpr std::string_view kProfileDeviceSection = "Device";
std::string SensorProfileSection(std::size_t index);
void WriteParameterProfile(KeyValueStore& store, const ParameterProfile& profile);

}  // namespace kavrim
