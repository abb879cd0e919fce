// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace kavrim {

// Window messages the engine posts. Hook n of the operation layer posts kFirstHookCode + n.
enum NotificationCode : std::uint32_t {
    kEngineStateChanged = 4024,        // wparam previous engine state, lparam new engine state
    kSequenceEnded = 4124,             // hook 0: link state is 3 (failed) or 4 (ready)
    kSensorStateChanged = 4125,        // hook 1
    kDeviceStateChanged = 4126,        // hook 2
    kDeviceWriteResultChanged = 4127,  // hook 3
    kEventJournalProgress = 4128,      // hook 4: counters or status
    kEventJournalRecords = 4129,       // hook 5: records added
    kMeJournalProgress = 4130,         // hook 6
    kMeJournalRecords = 4131,          // hook 7
    kPointListChanged = 4134,          // hook 10
    kIntlogChanged = 4135,             // hook 11: wparam records in the sensor internal log
    kTerminalExchangeEnded = 4136,     // hook 12: wparam entries in the terminal log
};

inline constexpr std::uint32_t kFirstHookCode = kSequenceEnded;

// The notifications of worker code, by their hook number: hook n posts kFirstHookCode + n (the
// numbers 8 and 9 are not used).
enum class Hook : std::uint8_t {
    kSequenceEnded = 0,
    kSensorStateChanged = 1,
    kDeviceStateChanged = 2,
    kDeviceWriteResultChanged = 3,
    kEventJournalProgress = 4,
    kEventJournalRecords = 5,
    kMeJournalProgress = 6,
    kMeJournalRecords = 7,
    kPointListChanged = 10,
    kIntlogChanged = 11,
    kTerminalExchangeEnded = 12,
};

// Every hook, for a subscriber that listens to all of them.
inline constexpr std::array<Hook, 11> kHooks = {
    Hook::kSequenceEnded,         Hook::kSensorStateChanged,
    Hook::kDeviceStateChanged,    Hook::kDeviceWriteResultChanged,
    Hook::kEventJournalProgress,  Hook::kEventJournalRecords,
    Hook::kMeJournalProgress,     Hook::kMeJournalRecords,
    Hook::kPointListChanged,      Hook::kIntlogChanged,
    Hook::kTerminalExchangeEnded,
};

constexpr std::uint32_t HookCode(Hook hook) {
    return kFirstHookCode + static_cast<std::uint32_t>(hook);
}

}  // namespace kavrim
