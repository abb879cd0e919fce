// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceProfileFromState.h"

#include <cstdio>

#include "core/base/Cp1251.h"
#include "core/device/DeviceBlockFields.h"
#include "core/device/DeviceParameters.h"
#include "core/device/HexBytes.h"

namespace kavrim {
namespace {

// A text parameter as the profile keeps it: the inverse of the write's conversion.
std::string TextOfField(std::span<const std::uint8_t> block, const BlockField& field) {
    switch (field.kind) {
        case FieldKind::kUInt32:
        case FieldKind::kInt32: {
            char text[16];
            // Zero padding keeps the width at eight digits: 0x1A becomes "0000001A".
            std::snprintf(text, sizeof text, "%08X", GetNumberField(block, field));
            return text;
        }
        case FieldKind::kBytes:
            // A field reaching past the block gives an empty text, since subspan must not be asked
            // for bytes outside it. LoadText then puts in the default where the parameter needs at
            // least one character.
            if (field.offset + field.size > block.size()) {
                return {};
            }
            return HexBytesText(block.subspan(field.offset, field.size));
        case FieldKind::kText:
            return Cp1251ToUtf8(GetTextField(block, field));
    }
    return {};
}

// Every parameter whose block was read, with its bytes: the others keep their defaults.
template <typename Take>
DeviceProfile FromReadBlocks(const DeviceState& state, Take take) {
    // The constructor has already filled in every default, so skipping a parameter below is enough
    // to keep its default.
    DeviceProfile profile;
    for (const DeviceParameter& parameter : DeviceParameters()) {
        const auto field = FindDeviceField(parameter.key);
        if (!field || !BlockValid(state, field->block)) {
            continue;
        }
        take(profile, parameter, BlockBytes(state, field->block), *field->field);
    }
    return profile;
}

}  // namespace

DeviceProfile DeviceProfileFromState(const DeviceState& state) {
    return FromReadBlocks(state, [](DeviceProfile& profile, const DeviceParameter& parameter,
                                    std::span<const std::uint8_t> block, const BlockField& field) {
        if (parameter.IsText()) {
            profile.*parameter.text = LoadText(parameter, TextOfField(block, field));
        } else {
            // The cast to signed must come before LoadNumber widens the value to 64 bits: the bits
            // 0xFFFFD5D0 then arrive as -10800, which Timezone accepts, and not as 4294956496.
            const auto stored = static_cast<std::int32_t>(GetNumberField(block, field));
            profile.*parameter.number = LoadNumber(parameter, stored);
        }
    });
}

// Differs from DeviceProfileFromState only in skipping the load rules: a CommTimeout of 5000 stays
// 5000 here and becomes 3600 there.
DeviceProfile RawDeviceProfileFromState(const DeviceState& state) {
    return FromReadBlocks(state, [](DeviceProfile& profile, const DeviceParameter& parameter,
                                    std::span<const std::uint8_t> block, const BlockField& field) {
        if (parameter.IsText()) {
            profile.*parameter.text = TextOfField(block, field);
        } else {
            profile.*parameter.number = static_cast<std::int32_t>(GetNumberField(block, field));
        }
    });
}

}  // namespace kavrim
