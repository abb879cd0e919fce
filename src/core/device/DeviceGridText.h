// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "core/device/DeviceIdentification.h"
#include "core/device/DeviceProfile.h"
#include "core/records/DeviceState.h"

namespace kavrim {

// What the device parameter grid shows in its value columns, row by row (rows of
// DeviceParameterCatalogue.h). Group rows and row numbers outside the catalogue show nothing.

// The option of a drop-down row that stands for the profile value; nullopt when none does or
// the row is no drop-down.
std::optional<int> SelectedOptionKey(int row, const DeviceProfile& profile);

// The text an editor of the row starts with, unmasked.
std::string EditorText(int row, const DeviceProfile& profile,
                       const DeviceIdentification& identification);

// Column 2, the value to write: the option's text for drop-downs (a value that no option stands
// for is shown as the detector's value would be), the serial number as "%08u", bullets on
// masked rows.
std::string ValueToWriteText(int row, const DeviceProfile& profile,
                             const DeviceIdentification& identification);

// Column 3, the value read from the detector; empty when the block or the identification value
// it belongs to was not read.
std::string ReadValueText(int row, const DeviceState& state);

// The DevEUI row of the read-back grid: nullopt when it was not read, "?" when the detector has
// none.
std::optional<std::string> DevEuiText(const DeviceState& state);

}  // namespace kavrim
