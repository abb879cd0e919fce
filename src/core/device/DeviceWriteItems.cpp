// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceWriteItems.h"

namespace kavrim {

// Turns the flags of a write request into a list of named items, and item statuses into words. The
// order of the add calls is the order of the list, so moving a call changes the sequence callers
// see.
std::vector<DeviceWriteItem> RequestedDeviceWriteItems(const DeviceWriteRequest& request) {
    std::vector<DeviceWriteItem> items;
    const auto add = [&items](bool asked, std::string name, std::optional<std::size_t> slot) {
        if (asked) {
            items.push_back({std::move(name), slot});
        }
    };
    add(request.writeAddress, "modbus_address", kItemModbusAddress);
    add(request.setClock, "clock", kItemClock);
    add(request.writeVerificationDate, "verification_date", kItemVerificationDate);
    add(request.writeSerialNumber, "serial_number", kItemSerialNumber);
    for (std::size_t slot = 0; slot < request.writeChannelRecord.size(); ++slot) {
        // The slot is computed by offset, so the channel record items must be numbered
        // consecutively: record 3 becomes "channel_record_3" at kItemChannelRecord0 + 3.
        add(request.writeChannelRecord[slot], "channel_record_" + std::to_string(slot),
            kItemChannelRecord0 + slot);
    }
    add(request.writeCommon, "common", kItemCommon);
    add(request.writeCommunication, "communication", kItemCommunication);
    add(request.writeLoRaWan, "lorawan", kItemLoRaWan);
    // Without a slot, a caller must check resultSlot before looking up a status.
    add(request.clearJournals, "clear_journals", std::nullopt);
    return items;
}

std::string_view WriteStatusText(std::int32_t status) {
    switch (status) {
        case kWritten:
            return "written";
        case kWriteFailed:
            return "failed";
        default:
            return "not attempted";
    }
}

}  // namespace kavrim
