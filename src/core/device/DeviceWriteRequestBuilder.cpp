// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceWriteRequestBuilder.h"

#include <algorithm>
#include <cstdio>

#include "core/base/Cp1251.h"
#include "core/device/DeviceBlockFields.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/DeviceParameters.h"
#include "core/device/HexBytes.h"

namespace kavrim {
namespace {

// Builds a detector write from the profile, the checked groups and the last read. The request
// starts as a copy of the blocks read, values of checked groups are laid over it, and whole blocks
// are then marked for writing. Values of unchecked groups therefore go back as they were read.
std::string SerialNumberText(std::uint32_t serial) {
    char text[16];
    std::snprintf(text, sizeof text, "%08u", serial);
    return text;
}

// Puts one profile value into its block field, in the form the detector keeps it.
void PutValue(const DeviceCatalogueRow& row, const DeviceProfile& profile,
              DeviceWriteRequest& request) {
    const DeviceParameter* parameter = FindDeviceParameter(row.key);
    const auto field = FindDeviceField(row.key);
    if (parameter == nullptr || !field) {
        return;
    }
    const std::span<std::uint8_t> block = BlockBytes(request, field->block);
    const BlockField& target = *field->field;
    if (!parameter->IsText()) {
        const std::int32_t value = profile.*parameter->number;
        // With writeAsBoolean, any nonzero value, such as 15, is stored as 1.
        const std::int32_t stored = row.writeAsBoolean ? (value != 0 ? 1 : 0) : value;
        // The cast keeps the bit pattern of negative numbers: -10800 is passed on as 0xFFFFD5D0.
        SetNumberField(block, target, static_cast<std::uint32_t>(stored));
        return;
    }
    const std::string& text = profile.*parameter->text;
    switch (target.kind) {
        case FieldKind::kUInt32:
        case FieldKind::kInt32:
            SetNumberField(block, target, HexTextToUInt32(text));
            break;
        case FieldKind::kBytes:
            // A field reaching past the block is left out, as subspan requires the range to lie
            // inside.
            if (target.offset + target.size <= block.size()) {
                HexTextToBytes(text, block.subspan(target.offset, target.size));
            }
            break;
        case FieldKind::kText: {
            // The detector wants a terminating zero inside the field.
            const std::string encoded = Utf8ToCp1251(text);
            // A field of 16 bytes takes 15 characters. The cut is made after encoding, where each
            // character is one byte, so it cannot split one. The test for 0 keeps the unsigned
            // subtraction from wrapping.
            const std::size_t room = target.size > 0 ? target.size - 1 : 0;
            SetTextField(block, target, std::string_view(encoded).substr(0, room));
            break;
        }
    }
}

bool AnyChecked(const DeviceGroupSwitches& groups, DeviceBlock block) {
    for (std::size_t i = 0; i < kDeviceGroupCount; ++i) {
        // The index is cast to a group, so the switches must be in the order of the DeviceGroup
        // values.
        if (groups[i] && BlockOfGroup(static_cast<DeviceGroup>(i)) == block) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool DeviceWritePossible(const DeviceState& lastRead, const DeviceGroupSwitches& groups) {
    // All three blocks must have been read, even if the checked groups touch only one, because the
    // request copies all of them.
    return lastRead.commonValid && lastRead.communicationValid && lastRead.lorawanValid &&
           std::any_of(groups.begin(), groups.end(), [](bool checked) { return checked; });
}

DeviceWriteRequest BuildDeviceWriteRequest(const DeviceProfile& profile,
                                           const DeviceGroupSwitches& groups,
                                           const DeviceIdentification& identification,
                                           const DeviceState& lastRead) {
    DeviceWriteRequest request;
    if (!DeviceWritePossible(lastRead, groups)) {
        return request;
    }
    // These copies must come before the PutValue calls, which they would otherwise overwrite.
    request.common = lastRead.common;
    request.communication = lastRead.communication;
    request.lorawan = lastRead.lorawan;

    if (IsChecked(groups, DeviceGroup::kCommons)) {
        request.serialNumber = SerialNumberText(identification.serialNumber);
        request.writeSerialNumber = true;
        request.verificationDate = VerificationDateSeconds(identification.verificationDate);
        request.writeVerificationDate = true;
    }
    for (const DeviceCatalogueRow& row : DeviceCatalogue()) {
        // Rows without a profile key have nothing to fetch from the profile and are passed over.
        if (!row.key.empty() && IsChecked(groups, row.group)) {
            PutValue(row, profile, request);
        }
    }
    // One checked group is enough to send its whole block.
    request.writeCommon = AnyChecked(groups, DeviceBlock::kCommon);
    request.writeCommunication = AnyChecked(groups, DeviceBlock::kCommunication);
    request.writeLoRaWan = AnyChecked(groups, DeviceBlock::kLoRaWan);
    return request;
}

}  // namespace kavrim
