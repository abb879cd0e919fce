// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/device/VerificationDate.h"

namespace kavrim {

// The two identification values of the device parameter grid that are not part of the profile:
// the serial number (the tool setting "DeviceCommon"/"Serial") and the verification date.
struct DeviceIdentification {
    std::uint32_t serialNumber = 0;
    CalendarDate verificationDate = TodayUtc();

    friend bool operator==(const DeviceIdentification&, const DeviceIdentification&) = default;
};

}  // namespace kavrim
