// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/device/DeviceGroups.h"
#include "core/records/DeviceState.h"

namespace kavrim {

// How a device (or sensor) write went, over all items of its result.
enum class WriteOutcome {
    kSucceeded,        // at least one item written and none failed
    kPartlySucceeded,  // at least one item written and another failed
    kFailed,           // nothing written
};

WriteOutcome ClassifyWriteResult(const DeviceWriteResult& result);

// The write status a row of the device parameter grid shows after a write: the serial number
// and verification date rows their own items, the parameter rows of a checked group the item of
// their block. Group rows, rows of unchecked groups and rows outside the catalogue show none
// (kNotAttempted).
WriteStatus RowWriteStatus(int row, const DeviceWriteResult& result,
                           const DeviceGroupSwitches& groups);

}  // namespace kavrim
