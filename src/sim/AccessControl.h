// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/RegisterBank.h"

namespace kavrim::sim {

// The environment variable that gives the simulated detector its device password when the state
// file names none.
inline constexpr const char* kDevicePasswordVariable = "KAVRIM_SIM_DEVICE_PASSWORD";

// The detector's device password: the one configured (state file), else the environment
// variable, else the tool's own default from the defaults file, so that the tool and the
// simulator agree out of the box. Empty when there is none of them.
std::string ResolveDevicePassword(const std::optional<std::string>& configured);

// The access register (0x090E) and the lock it keeps on every protected write.
//
// Exception codes: a protected write while the detector is locked is answered with exception 1
// (illegal function: the function is not allowed in this state, whatever the data); an unlock
// with a wrong password, and an access write that is not 0, 0/1, password, with exception 3
// (illegal data value: the data is what is wrong). A refused unlock leaves the detector locked;
// a lock always succeeds, whatever password it carries.
class AccessControl {
  public:
    static constexpr std::size_t kPasswordBytes = 8;

    explicit AccessControl(std::string_view password, bool unlocked = false);

    bool IsUnlocked() const { return unlocked_; }
    void SetUnlocked(bool unlocked) { unlocked_ = unlocked; }

    // The write handler of the access register.
    std::uint8_t WriteAccess(std::uint16_t address, std::span<const std::uint16_t> values);
    // `write` as a protected write: refused with exception 1 while locked.
    RegisterBank::WriteHandler Protect(RegisterBank::WriteHandler write) const;

    void Install(RegisterBank& bank);

  private:
    // The first eight characters, zero-padded: what an unlock must carry.
    std::array<std::uint8_t, kPasswordBytes> password_{};
    bool unlocked_ = false;
};

}  // namespace kavrim::sim
