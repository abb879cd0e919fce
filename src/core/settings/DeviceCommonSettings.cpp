// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/DeviceCommonSettings.h"

#include <algorithm>
#include <limits>

namespace kavrim {
namespace {

// Reads and writes the device page's serial number and check boxes. A missing flag reads as set,
// matching the defaults in the struct; the two must be changed together.
constexpr std::string_view kSection = "DeviceCommon";

bool ReadFlag(const KeyValueStore& store, std::string_view key) {
    return store.ReadInteger(kSection, key, 1) != 0;
}

}  // namespace

DeviceCommonSettings ReadDeviceCommonSettings(const KeyValueStore& store) {
    DeviceCommonSettings settings;
    const std::int64_t serial = store.ReadInteger(kSection, "Serial", 0);
    // Clamping happens in 64 bits, before the cast, which would otherwise wrap: 5000000000 becomes
    // 4294967295 rather than 705032704, and -5 becomes 0.
    settings.serial = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(serial, 0, std::numeric_limits<std::uint32_t>::max()));
    settings.increment = ReadFlag(store, "Increment");
    settings.clearJournals = ReadFlag(store, "ClearJournals");
    settings.setCurrentTime = ReadFlag(store, "SetCurTm");
    return settings;
}

void WriteDeviceCommonSettings(KeyValueStore& store, const DeviceCommonSettings& settings) {
    store.PutInteger(kSection, "Serial", settings.serial);
    store.PutInteger(kSection, "Increment", settings.increment ? 1 : 0);
    store.PutInteger(kSection, "ClearJournals", settings.clearJournals ? 1 : 0);
    store.PutInteger(kSection, "SetCurTm", settings.setCurrentTime ? 1 : 0);
}

}  // namespace kavrim
