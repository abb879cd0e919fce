// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/DeviceParameters.h"
#include "core/device/DeviceProfile.h"

namespace kavrim::test {

// A profile value by its key, numbers as decimal text, so that tables of cases can hold either.
inline std::string ProfileValue(const DeviceProfile& profile, std::string_view key) {
    const DeviceParameter* parameter = FindDeviceParameter(key);
    if (parameter == nullptr) {
        return "<no such key>";
    }
    return parameter->IsText() ? profile.*parameter->text
                               : std::to_string(profile.*parameter->number);
}

// The catalogue row of a parameter by its profile key ("LoRaDevAddr"); -1 when none has it.
inline int RowOfKey(std::string_view key) {
    const std::span<const DeviceCatalogueRow> rows = DeviceCatalogue();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].kind != DeviceRowKind::kGroup && rows[row].key == key) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

inline std::string ConfiguredDefault(std::string_view key) {
    return TextDefault(*FindDeviceParameter(key));
}

}  // namespace kavrim::test
