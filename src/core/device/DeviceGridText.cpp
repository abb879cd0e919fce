// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceGridText.h"

#include <algorithm>
#include <cstdio>

#include "core/base/Cp1251.h"
#include "core/device/ChannelMaskText.h"
#include "core/device/DeviceBlockFields.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/DeviceParameters.h"
#include "core/device/HexBytes.h"
#include "core/device/TextCharacters.h"
#include "core/device/TimeZones.h"

namespace kavrim {
namespace {

using Row = DeviceCatalogueRow;

// An index past the end gives an empty text; NumberText leans on this when a list is shorter than
// its read rule expects.
std::string OptionText(const Row& row, std::size_t index) {
    return index < row.options.size() ? std::string(row.options[index].text) : std::string();
}

std::optional<std::size_t> OptionOfValue(const Row& row, std::int32_t value) {
    const auto it =
        std::find_if(row.options.begin(), row.options.end(),
                     [value](const DeviceOption& option) { return option.value == value; });
    if (it == row.options.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - row.options.begin());
}

std::int32_t BitOf(const Row& row, std::int32_t value) {
    return (static_cast<std::uint32_t>(value) >> row.bit) & 1u;
}

// A number as the row's read rule shows it.
std::string NumberText(const Row& row, std::int32_t value) {
    switch (row.readRule) {
        case DeviceReadRule::kTimeZone:
            return TimeZoneText(value);
        case DeviceReadRule::kZeroOrOther:
            return OptionText(row, value == 0 ? 0 : 1);
        case DeviceReadRule::kBit:
            return OptionText(row, static_cast<std::size_t>(BitOf(row, value)));
        case DeviceReadRule::kListedOrLast:
            // With no options, size() - 1 wraps to the largest size_t and OptionText returns an
            // empty text. Otherwise the last item stands in: a vibration value of 7 shows the
            // third option.
            return OptionText(row, OptionOfValue(row, value).value_or(row.options.size() - 1));
        case DeviceReadRule::kListedOrFirst:
            return OptionText(row, OptionOfValue(row, value).value_or(0));
        case DeviceReadRule::kUnsigned:
            // The test looks at the undivided value. With divisor 60 and a zeroText, 0 gives the
            // zeroText, 600 gives 10, and 30 gives 0 because the division truncates.
            if (!row.zeroText.empty() && value <= 0) {
                return std::string(row.zeroText);
            }
            return std::to_string(
                static_cast<std::uint32_t>(row.readDivisor > 1 ? value / row.readDivisor : value));
        case DeviceReadRule::kDataRate:
            return value <= 0 ? std::string("ADR") : "DR" + std::to_string(value - 1);
        case DeviceReadRule::kChannelMask:
            return ChannelMaskText(static_cast<std::uint32_t>(value));
        default:
            return std::to_string(value);
    }
}

// A key that names no numeric parameter counts as 0, which then goes through the row's read rule
// like a real value.
std::int32_t ProfileNumber(const Row& row, const DeviceProfile& profile) {
    const DeviceParameter* parameter = FindDeviceParameter(row.key);
    return parameter != nullptr && !parameter->IsText() ? profile.*parameter->number : 0;
}

std::string ProfileText(const Row& row, const DeviceProfile& profile) {
    const DeviceParameter* parameter = FindDeviceParameter(row.key);
    return parameter != nullptr && parameter->IsText() ? profile.*parameter->text : std::string();
}

std::string SerialNumberText(std::uint32_t serial) {
    // Room for the ten digits of the largest 32-bit number and the terminator. The width of 8 only
    // pads: 123 gives 00000123, and longer numbers are not cut.
    char text[16];
    std::snprintf(text, sizeof text, "%08u", serial);
    return text;
}

// A text field of a block as the row's read rule shows it.
std::string BlockText(const Row& row, std::span<const std::uint8_t> block,
                      const BlockField& field) {
    switch (row.readRule) {
        case DeviceReadRule::kHex32: {
            char text[16];
            std::snprintf(text, sizeof text, "%08X", GetNumberField(block, field));
            return text;
        }
        case DeviceReadRule::kHexBytes:
            // A subspan past the end is undefined behaviour, so a block too short for the field
            // gives an empty text.
            if (field.offset + field.size > block.size()) {
                return {};
            }
            return HexBytesText(block.subspan(field.offset, field.size));
        default:
            return Cp1251ToUtf8(GetTextField(block, field));
    }
}

}  // namespace

std::optional<int> SelectedOptionKey(int rowNumber, const DeviceProfile& profile) {
    const Row* row = DeviceCatalogueRowAt(rowNumber);
    if (row == nullptr || row->editor != DeviceEditor::kDropDown) {
        return std::nullopt;
    }
    std::int32_t value = ProfileNumber(*row, profile);
    // The options of a bit row stand for 0 and 1, so the bit is isolated before the search: 6 on
    // bit 1 must be looked up as 1.
    if (row->kind == DeviceRowKind::kBit) {
        value = BitOf(*row, value);
    }
    const auto option = OptionOfValue(*row, value);
    return option ? std::optional<int>(static_cast<int>(*option)) : std::nullopt;
}

std::string EditorText(int rowNumber, const DeviceProfile& profile,
                       const DeviceIdentification& identification) {
    const Row* row = DeviceCatalogueRowAt(rowNumber);
    if (row == nullptr) {
        return {};
    }
    switch (row->kind) {
        case DeviceRowKind::kGroup:
            return {};
        case DeviceRowKind::kSerialNumber:
            return SerialNumberText(identification.serialNumber);
        case DeviceRowKind::kVerificationDate:
            return DateCellText(identification.verificationDate);
        case DeviceRowKind::kText:
            return ProfileText(*row, profile);
        case DeviceRowKind::kNumber:
        case DeviceRowKind::kBit:
        case DeviceRowKind::kChannelMask:
            // Digit and channel mask rows have no drop-down, so no key comes back and NumberText
            // formats them. The same happens to a drop-down value outside its list: a polling
            // period of 7 shows as 7.
            if (const auto key = SelectedOptionKey(rowNumber, profile)) {
                return OptionText(*row, static_cast<std::size_t>(*key));
            }
            return NumberText(*row, ProfileNumber(*row, profile));
    }
    return {};
}

std::string ValueToWriteText(int rowNumber, const DeviceProfile& profile,
                             const DeviceIdentification& identification) {
    const Row* row = DeviceCatalogueRowAt(rowNumber);
    const std::string text = EditorText(rowNumber, profile, identification);
    // Masking is the last step, so EditorText can still hand the plain text to an editor.
    return row != nullptr && row->masked ? MaskedText(text) : text;
}

std::string ReadValueText(int rowNumber, const DeviceState& state) {
    const Row* row = DeviceCatalogueRowAt(rowNumber);
    if (row == nullptr) {
        return {};
    }
    // The identification values have their own validity flags and belong to no block, so they
    // return before the key lookup.
    switch (row->kind) {
        case DeviceRowKind::kGroup:
            return {};
        case DeviceRowKind::kSerialNumber:
            return state.serialNumberValid ? Cp1251ToUtf8(state.serialNumber) : std::string();
        case DeviceRowKind::kVerificationDate:
            return state.verificationDateValid ? VerificationDateText(state.verificationDate)
                                               : std::string();
        default:
            break;
    }
    const auto field = FindDeviceField(row->key);
    // Without this check the bytes of an unread block would be shown as detector values.
    if (!field || !BlockValid(state, field->block)) {
        return {};
    }
    const std::span<const std::uint8_t> block = BlockBytes(state, field->block);
    std::string text;
    if (row->kind == DeviceRowKind::kText) {
        text = BlockText(*row, block, *field->field);
    } else {
        // Bit rows pass the full number; their read rule makes NumberText pick the bit.
        text = NumberText(*row, static_cast<std::int32_t>(GetNumberField(block, *field->field)));
    }
    return row->masked ? MaskedText(text) : text;
}

std::optional<std::string> DevEuiText(const DeviceState& state) {
    if (!state.devEuiValid) {
        return std::nullopt;
    }
    return state.devEui.empty() ? std::string("?") : state.devEui;
}

}  // namespace kavrim
