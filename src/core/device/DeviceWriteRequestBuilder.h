// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/device/DeviceGroups.h"
#include "core/device/DeviceIdentification.h"
#include "core/device/DeviceProfile.h"
#include "core/records/DeviceState.h"

namespace kavrim {

// A device write is possible only after a read that brought all three parameter blocks, and
// only with at least one group checked.
bool DeviceWritePossible(const DeviceState& lastRead, const DeviceGroupSwitches& groups);

// The write request of the device parameter grid. The blocks start as the detector last sent
// them, so unchecked groups write back what was read; each checked group puts its profile
// values in, and a block is written when any of its groups is checked. Group 0 also writes the
// serial number and the verification date. When no write is possible the request asks for
// nothing.
DeviceWriteRequest BuildDeviceWriteRequest(const DeviceProfile& profile,
                                           const DeviceGroupSwitches& groups,
                                           const DeviceIdentification& identification,
                                           const DeviceState& lastRead);

}  // namespace kavrim
