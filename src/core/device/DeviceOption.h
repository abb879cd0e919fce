// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace kavrim {

// One item of a drop-down in the device parameter grid: the text shown and the profile value it
// stands for. The item's key is its position in the list.
struct DeviceOption {
    std::string_view text;
    std::int32_t value;
};

}  // namespace kavrim
