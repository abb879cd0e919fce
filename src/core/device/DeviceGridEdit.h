// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/device/DeviceGroups.h"
#include "core/device/DeviceIdentification.h"
#include "core/device/DeviceProfile.h"

namespace kavrim {

// Completed edits in the device parameter grid (rows of DeviceParameterCatalogue.h). An edit is
// never refused for its content: an invalid or empty entry gives the row's default, both in the
// profile and in the cell.
struct DeviceEditResult {
    bool accepted = false;  // false: the row takes no edit of that kind
    std::string cellText;   // what column 2 shows after the edit (bullets on masked rows)
    bool serialNumberChanged = false;
};

// A typed text: edit, digit and date rows.
DeviceEditResult EditDeviceText(int row, std::string_view typed, DeviceProfile& profile,
                                DeviceIdentification& identification);

// A chosen item of a drop-down row. A key outside the list gives the row's fallback (UTC for the
// time zone, the parameter's default elsewhere).
DeviceEditResult EditDeviceOption(int row, int key, DeviceProfile& profile);

// The check mark of a group row; false for a row that is no group row.
bool EditDeviceGroup(int row, bool checked, DeviceGroupSwitches& switches);

}  // namespace kavrim
