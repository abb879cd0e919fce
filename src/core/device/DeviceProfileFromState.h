// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/device/DeviceProfile.h"
#include "core/records/DeviceState.h"

namespace kavrim {

// The profile values of what was read from the detector: every parameter whose block was read
// takes the detector's value (with the profile's load rules), the others their defaults. Written
// back with every group checked, it leaves the detector as it was.
DeviceProfile DeviceProfileFromState(const DeviceState& state);

// The same values exactly as the detector holds them, without the load rules: what a record of
// the detector keeps.
DeviceProfile RawDeviceProfileFromState(const DeviceState& state);

}  // namespace kavrim
