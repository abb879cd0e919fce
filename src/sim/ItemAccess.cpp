// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ItemAccess.h"

#include <algorithm>

#include "sim/RegisterBank.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {

void ServeRegisters(std::span<const std::uint16_t> item, std::uint16_t start, std::uint16_t address,
                    std::span<std::uint16_t> out) {
    const std::size_t first = address - start;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Registers past the item's end read as 0: an item of 3 read for 2 registers from start +
        // 2 gives item[2], then 0.
        out[i] = first + i < item.size() ? item[first + i] : 0;
    }
}

void ServeImage(std::span<const std::uint8_t> image, std::uint16_t start, std::uint16_t address,
                std::span<std::uint16_t> out) {
    ServeRegisters(RegistersFromWireBytes(image), start, address, out);
}

std::uint8_t CheckWholeItem(std::uint16_t start, std::size_t registers, std::uint16_t address,
                            std::size_t written) {
    if (address != start) {
        return kExceptionIllegalAddress;
    }
    if (written != registers) {
        return kExceptionIllegalValue;
    }
    return 0;
}

}  // namespace kavrim::sim
