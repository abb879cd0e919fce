// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceGridEdit.h"

#include <algorithm>
#include <limits>

#include "core/base/NumberText.h"
#include "core/device/ChannelMaskText.h"
#include "core/device/DeviceGridText.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/DeviceParameters.h"
#include "core/device/HexBytes.h"
#include "core/device/TextCharacters.h"

namespace kavrim {
namespace {

using Row = DeviceCatalogueRow;

std::uint32_t SerialNumberOf(std::string_view typed) {
    const std::int64_t number = LeadingInteger(typed);
    if (number < 0) {
        return 0;
    }
    // Clamped in 64 bits before narrowing: 4294967296 becomes 4294967295 instead of wrapping to 0.
    return static_cast<std::uint32_t>(
        std::min<std::int64_t>(number, std::numeric_limits<std::uint32_t>::max()));
}

// Hexadecimal rows take the trimmed text whole; other text rows are cut to the editor's limit.
std::string EditedText(const Row& row, const DeviceParameter& parameter, std::string_view typed) {
    if (row.hex) {
        const std::string_view digits = TrimSpace(typed);
        return IsHexText(digits, row.maxChars) ? std::string(digits) : TextDefault(parameter);
    }
    const std::string_view cut = FirstCharacters(typed, row.maxChars);
    // The length is checked after the cut. On the row with limits 8 and 31, a text of 40
    // characters keeps its first 31, while one of 7 gives the default.
    return CharacterCount(cut) < row.minChars ? TextDefault(parameter) : std::string(cut);
}

// Applies a typed text to the profile or the identification; false when the row takes none.
bool ApplyText(const Row& row, std::string_view typed, DeviceProfile& profile,
               DeviceIdentification& identification) {
    if (row.kind == DeviceRowKind::kSerialNumber) {
        identification.serialNumber = SerialNumberOf(typed);
        return true;
    }
    if (row.kind == DeviceRowKind::kVerificationDate) {
        // The date picker hands over real dates; anything else leaves the date as it was.
        if (const auto date = ParseDateCell(typed)) {
            identification.verificationDate = *date;
        }
        return true;
    }
    const DeviceParameter* parameter = FindDeviceParameter(row.key);
    if (parameter == nullptr) {
        return false;
    }
    if (row.kind == DeviceRowKind::kChannelMask) {
        profile.*parameter->number = ParseChannelMask(typed).value_or(parameter->numberDefault);
        return true;
    }
    if (row.kind == DeviceRowKind::kText && parameter->IsText()) {
        profile.*parameter->text = EditedText(row, *parameter, typed);
        return true;
    }
    // Drop-down rows are of kind kNumber too; the editor test keeps typed text away from them.
    if (row.kind == DeviceRowKind::kNumber && row.editor == DeviceEditor::kDigits &&
        !parameter->IsText()) {
        profile.*parameter->number = LoadNumber(*parameter, LeadingInteger(typed));
        return true;
    }
    return false;
}

}  // namespace

DeviceEditResult EditDeviceText(int rowNumber, std::string_view typed, DeviceProfile& profile,
                                DeviceIdentification& identification) {
    const Row* row = DeviceCatalogueRowAt(rowNumber);
    if (row == nullptr || !ApplyText(*row, typed, profile, identification)) {
        return {};
    }
    return DeviceEditResult{true, ValueToWriteText(rowNumber, profile, identification),
                            row->kind == DeviceRowKind::kSerialNumber};
}

DeviceEditResult EditDeviceOption(int rowNumber, int key, DeviceProfile& profile) {
    const Row* row = DeviceCatalogueRowAt(rowNumber);
    if (row == nullptr || row->editor != DeviceEditor::kDropDown) {
        return {};
    }
    const DeviceParameter* parameter = FindDeviceParameter(row->key);
    // The number member is used below, so text parameters must be turned away first.
    if (parameter == nullptr || parameter->IsText()) {
        return {};
    }
    std::int32_t& value = profile.*parameter->number;
    std::int32_t chosen = 0;
    if (key >= 0 && static_cast<std::size_t>(key) < row->options.size()) {
        chosen = row->options[static_cast<std::size_t>(key)].value;
    } else if (row->outsideKeyValue) {
        chosen = *row->outsideKeyValue;
    } else if (row->kind == DeviceRowKind::kBit) {
        // The default covers all bits of the number, so only this row's is taken: a default of 5
        // gives 1 for bit 2 and 0 for bit 1.
        chosen = (parameter->numberDefault >> row->bit) & 1;
    } else {
        chosen = parameter->numberDefault;
    }
    // Several bit rows share one number, so the other bits are kept: with 7 stored, choosing 0 on
    // bit 1 gives 7 & ~2 = 5.
    if (row->kind == DeviceRowKind::kBit) {
        const auto mask = std::uint32_t{1} << row->bit;
        const auto bits = static_cast<std::uint32_t>(value);
        value = static_cast<std::int32_t>(chosen != 0 ? bits | mask : bits & ~mask);
    } else {
        value = chosen;
    }
    // Drop-down rows show profile values only, so a default identification is enough here.
    return DeviceEditResult{true, ValueToWriteText(rowNumber, profile, DeviceIdentification{}),
                            false};
}

bool EditDeviceGroup(int rowNumber, bool checked, DeviceGroupSwitches& switches) {
    const Row* row = DeviceCatalogueRowAt(rowNumber);
    if (row == nullptr || row->kind != DeviceRowKind::kGroup) {
        return false;
    }
    SetChecked(switches, row->group, checked);
    return true;
}

}  // namespace kavrim
