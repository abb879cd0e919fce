// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/AccessControl.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/base/DefaultsFile.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/ItemAccess.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {
namespace {

// Keeps the lock state of a simulated detector: a write to the access register sets or clears one
// flag, and handlers wrapped by Protect consult it. The handlers from Install and Protect hold a
// pointer to the object, so it must outlive them and stay where it is.
constexpr std::uint8_t kLock = 0;
constexpr std::uint8_t kUnlock = 1;

}  // namespace

std::string ResolveDevicePassword(const std::optional<std::string>& configured) {
    // A configured password wins even when empty, while an empty environment variable is passed
    // over.
    if (configured) {
        return *configured;
    }
    if (const char* fromEnvironment = std::getenv(kDevicePasswordVariable);
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return Defaults().ReadString("Words", "MbWr", "");
}

AccessControl::AccessControl(std::string_view password, bool unlocked) : unlocked_(unlocked) {
    // Longer passwords are cut at eight bytes; "abc" leaves five zeros behind it.
    std::copy_n(password.begin(), std::min(password.size(), kPasswordBytes), password_.begin());
}

std::uint8_t AccessControl::WriteAccess(std::uint16_t address,
                                        std::span<const std::uint16_t> values) {
    // Comes first because the fixed indexes below rely on a whole item.
    if (const std::uint8_t problem =
            CheckWholeItem(detector::kAccess, detector::kAccessRegisters, address, values.size())) {
        return problem;
    }
    const std::vector<std::uint8_t> bytes = WireBytesFromRegisters(values);
    const std::uint8_t action = bytes[1];
    if (bytes[0] != 0 || (action != kLock && action != kUnlock)) {
        return kExceptionIllegalValue;
    }
    if (action == kLock) {
        unlocked_ = false;
        return 0;
    }
    // Compares all eight bytes, padding included. A mismatch also locks a detector that was
    // unlocked.
    if (!std::equal(password_.begin(), password_.end(), bytes.begin() + 2)) {
        unlocked_ = false;
        return kExceptionIllegalValue;
    }
    unlocked_ = true;
    return 0;
}

RegisterBank::WriteHandler AccessControl::Protect(RegisterBank::WriteHandler write) const {
    return [this, write = std::move(write)](std::uint16_t address,
                                            std::span<const std::uint16_t> values) {
        // The flag is read at each write, so a later lock or unlock affects handlers already
        // installed.
        return unlocked_ ? write(address, values) : kExceptionIllegalFunction;
    };
}

void AccessControl::Install(RegisterBank& bank) {
    bank.MapHolding(detector::kAccess, detector::kAccessRegisters,
                    [this](std::uint16_t address, std::span<const std::uint16_t> values) {
                        return WriteAccess(address, values);
                    });
}

}  // namespace kavrim::sim
