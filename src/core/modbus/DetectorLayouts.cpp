// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/DetectorLayouts.h"

#include <cmath>

#include "core/base/ByteOrder.h"

namespace kavrim::layout {

// Reads and writes single fields of structure images, with an ImageField giving the place and
// width and the low byte coming first. The float functions go through the integer ones, so byte
// order is handled in one pair of loops.
std::uint32_t LoadField(std::span<const std::uint8_t> image, const ImageField& field) {
    if (field.offset + field.size > image.size()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < field.size; ++i) {
        value |= static_cast<std::uint32_t>(image[field.offset + i]) << (8 * i);
    }
    return value;
}

void StoreField(std::span<std::uint8_t> image, const ImageField& field, std::uint32_t value) {
    if (field.offset + field.size > image.size()) {
        return;
    }
    // Bits above the field's width are dropped: 0x1234 stored in a 1-byte field leaves 0x34.
    for (std::size_t i = 0; i < field.size; ++i) {
        image[field.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::optional<float> LoadFloatField(std::span<const std::uint8_t> image, const ImageField& field) {
    // LoadField answers 0 for a short image, which would pass here as a real reading of 0.0, so
    // the length is tested first.
    if (field.offset + field.size > image.size()) {
        return std::nullopt;
    }
    const float value = FloatFromBits(LoadField(image, field));
    return std::isfinite(value) ? std::optional<float>(value) : std::nullopt;
}

void StoreFloatField(std::span<std::uint8_t> image, const ImageField& field,
                     std::optional<float> value) {
    StoreField(image, field, value ? BitsFromFloat(*value) : kAbsentValue);
}

}  // namespace kavrim::layout
