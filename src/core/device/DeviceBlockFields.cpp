// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceBlockFields.h"

namespace kavrim {

std::optional<DeviceField> FindDeviceField(std::string_view key) {
    // The tables are searched in turn and the first match wins, so a key present in two would be
    // found in the earlier one only.
    if (const BlockField* field = FindBlockField(kCommonBlockFields, key)) {
        return DeviceField{DeviceBlock::kCommon, field};
    }
    if (const BlockField* field = FindBlockField(kCommunicationBlockFields, key)) {
        return DeviceField{DeviceBlock::kCommunication, field};
    }
    if (const BlockField* field = FindBlockField(kLoRaWanBlockFields, key)) {
        return DeviceField{DeviceBlock::kLoRaWan, field};
    }
    return std::nullopt;
}

std::span<const std::uint8_t> BlockBytes(const DeviceState& state, DeviceBlock block) {
    switch (block) {
        case DeviceBlock::kCommon:
            return state.common;
        case DeviceBlock::kCommunication:
            return state.communication;
        case DeviceBlock::kLoRaWan:
            return state.lorawan;
    }
    return {};
}

bool BlockValid(const DeviceState& state, DeviceBlock block) {
    switch (block) {
        case DeviceBlock::kCommon:
            return state.commonValid;
        case DeviceBlock::kCommunication:
            return state.communicationValid;
        case DeviceBlock::kLoRaWan:
            return state.lorawanValid;
    }
    return false;
}

// Bytes stored through this span change the request itself.
std::span<std::uint8_t> BlockBytes(DeviceWriteRequest& request, DeviceBlock block) {
    switch (block) {
        case DeviceBlock::kCommon:
            return request.common;
        case DeviceBlock::kCommunication:
            return request.communication;
        case DeviceBlock::kLoRaWan:
            return request.lorawan;
    }
    return {};
}

}  // namespace kavrim
