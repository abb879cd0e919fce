// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/settings/KeyValueStore.h"

namespace kavrim {

// Section "DeviceCommon" of the settings store: the serial number the device page writes next
// and its three check boxes.
struct DeviceCommonSettings {
    std::uint32_t serial = 0;
    bool increment = true;       // the serial number goes up after a successful write
    bool clearJournals = true;   // a device write also clears the journals
    bool setCurrentTime = true;  // a device write also sets the detector's clock

    friend bool operator==(const DeviceCommonSettings&, const DeviceCommonSettings&) = default;
};

// A negative serial number reads as 0.
DeviceCommonSettings ReadDeviceCommonSettings(const KeyValueStore& store);
void WriteDeviceCommonSettings(KeyValueStore& store, const DeviceCommonSettings& settings);

}  // namespace kavrim
