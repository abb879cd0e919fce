// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/DeviceState.h"

namespace kavrim {

// One item of a device write as the engine writes it.
struct DeviceWriteItem {
    // "modbus_address", "clock", "verification_date", "serial_number", "channel_record_0" ..
    // "channel_record_7", "common", "communication", "lorawan", "clear_journals".
    std::string name;
    // Where the DeviceWriteResult keeps the item's status. The clear-journals command has no
    // status there: the detector's answer to it is not kept.
    std::optional<std::size_t> resultSlot;

    friend bool operator==(const DeviceWriteItem&, const DeviceWriteItem&) = default;
};

// The items a request asks for, in the order the engine writes them: Modbus address, clock,
// verification date, serial number, channel records 0..7, common block, communication block,
// LoRaWAN block, clear-journals command.
std::vector<DeviceWriteItem> RequestedDeviceWriteItems(const DeviceWriteRequest& request);

// "not attempted", "written" or "failed"; any other status reads as "not attempted".
std::string_view WriteStatusText(std::int32_t status);

}  // namespace kavrim
