// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/device/DeviceGroups.h"
#include "core/modbus/DetectorBlocks.h"
#include "core/records/DeviceState.h"

namespace kavrim {

// Where a profile parameter lives among the detector's three parameter blocks.
struct DeviceField {
    DeviceBlock block;
    const BlockField* field;
};

// nullopt for a key that is in none of the blocks.
std::optional<DeviceField> FindDeviceField(std::string_view key);

std::span<const std::uint8_t> BlockBytes(const DeviceState& state, DeviceBlock block);
bool BlockValid(const DeviceState& state, DeviceBlock block);
std::span<std::uint8_t> BlockBytes(DeviceWriteRequest& request, DeviceBlock block);

}  // namespace kavrim
