// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/device/DeviceProfile.h"

namespace kavrim {

// Which stored numbers a parameter accepts when a profile is loaded: those in min..max and, when
// `allowed` is not empty, in that list. Any other becomes `replacement`.
struct NumberLoadRule {
    std::int64_t min;
    std::int64_t max;
    std::span<const std::int32_t> allowed;
    std::int32_t replacement;
};

// Which stored texts a parameter accepts: minChars..maxChars characters and, for hexadecimal
// parameters, only hexadecimal digits. Any other becomes the default.
struct TextLoadRule {
    std::size_t minChars;
    std::size_t maxChars;
    bool hex;
};

// One detector parameter of the profile: its key, where it lives in a DeviceProfile, its default
// and its load rule. Exactly one of `number` and `text` is set.
struct DeviceParameter {
    std::string_view key;
    std::int32_t DeviceProfile::*number;
    std::string DeviceProfile::*text;
    std::int32_t numberDefault;
    std::string_view textDefault;
    NumberLoadRule numberRule;
    TextLoadRule textRule;
    // Passwords and keys: kept protected in the settings store, and their defaults come from the
    // defaults file installed with the program instead of `textDefault`.
    bool secret;

    bool IsText() const { return text != nullptr; }
};

// The section of the defaults file that holds the secret defaults, under the parameters' keys.
inline constexpr std::string_view kDeviceDefaultsSection = "Device";

// All parameters in the order they are stored.
std::span<const DeviceParameter> DeviceParameters();
// nullptr for a key that is not a device parameter.
const DeviceParameter* FindDeviceParameter(std::string_view key);

std::string TextDefault(const DeviceParameter& parameter);

// The load rules: a stored value the parameter does not accept is replaced.
std::int32_t LoadNumber(const DeviceParameter& parameter, std::int64_t stored);
std::string LoadText(const DeviceParameter& parameter, std::string_view stored);

}  // namespace kavrim
