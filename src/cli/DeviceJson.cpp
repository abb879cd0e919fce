// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DeviceJson.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "core/base/Cp1251.h"
#include "core/modbus/SecretFields.h"

namespace kavrim::cli {
namespace {

using Json = nlohmann::ordered_json;

// Turns a device state into one JSON object whose keys keep the order in which they are set.
// DeviceStateJson sends plain items through ValidOrNull and the parameter blocks through
// BlockJson, which walks a field table and decodes each field by its kind. Secrets are masked in
// BlockJson alone, so a block written by another route would show them. The mask has a fixed
// length and so says nothing about the length of the value.
constexpr std::string_view kHidden = "********";
// Two digits per byte with no separator, so the bytes 0x0A 0xFF give "0AFF". An empty span gives
// an empty string.
std::string UpperHex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += hex;
    }
    return text;
}

// A block as an object keyed by its fields' profile keys. Texts travel in Windows-1251.
Json BlockJson(std::span<const std::uint8_t> block, std::span<const BlockField> fields,
               bool showSecrets) {
    Json object = Json::object();
    for (const BlockField& field : fields) {
        const std::string key(field.key);
        // Tested before the switch, so a hidden value is not even decoded. The key stays in the
        // object, which tells a masked field from an absent one.
        if (IsSecretBlockField(field.key) && !showSecrets) {
            object[key] = kHidden;
            continue;
        }
        switch (field.kind) {
            case FieldKind::kInt32:
                // The cast brings back the sign: the bits 0xFFFFFFFF come out as -1, not as
                // 4294967295.
                object[key] = static_cast<std::int32_t>(GetNumberField(block, field));
                break;
            case FieldKind::kUInt32:
                // This one number is shown as a string of eight hex digits with leading zeros:
                // 0x1A2B becomes "00001A2B". The buffer of nine holds the digits and the
                // terminating null.
                if (field.key == "LoRaDevAddr") {
                    char hex[9];
                    std::snprintf(hex, sizeof hex, "%08X", GetNumberField(block, field));
                    object[key] = hex;
                } else {
                    object[key] = GetNumberField(block, field);
                }
                break;
            case FieldKind::kText:
                // The conversion must come before the text is stored: the JSON library expects
                // UTF-8 and by default throws from dump() on other bytes.
                object[key] = Cp1251ToUtf8(GetTextField(block, field));
                break;
            case FieldKind::kBytes:
                // The field's offset and size must lie within the block, because subspan does not
                // check them.
                object[key] = UpperHex(block.subspan(field.offset, field.size));
                break;
        }
    }
    return object;
}

// The value is evaluated before the call, so a text argument is converted even when its flag is
// false, and the result is then dropped.
template <typename T>
Json ValidOrNull(bool valid, const T& value) {
    return valid ? Json(value) : Json(nullptr);
}

}  // namespace

Json DeviceStateJson(const DeviceState& state, bool showSecrets) {
    Json json = Json::object();
    json["identifier"] = ValidOrNull(state.identifierValid, state.identifier);
    json["clock"] = ValidOrNull(state.clockValid, state.clock);
    json["verification_date"] = ValidOrNull(state.verificationDateValid, state.verificationDate);
    json["firmware_version"] =
        ValidOrNull(state.firmwareVersionValid, Cp1251ToUtf8(state.firmwareVersion));
    json["module_firmware_version"] =
        ValidOrNull(state.moduleFirmwareVersionValid, Cp1251ToUtf8(state.moduleFirmwareVersion));
    json["serial_number"] = ValidOrNull(state.serialNumberValid, Cp1251ToUtf8(state.serialNumber));
    json["dev_eui"] = ValidOrNull(state.devEuiValid, state.devEui);
    // The conditional keeps BlockJson from running on a block that was not read, which ValidOrNull
    // could not do.
    json["common"] = state.commonValid ? BlockJson(state.common, kCommonBlockFields, showSecrets)
                                       : Json(nullptr);
    json["communication"] =
        state.communicationValid
            ? BlockJson(state.communication, kCommunicationBlockFields, showSecrets)
            : Json(nullptr);
    json["lorawan"] = state.lorawanValid
                          ? BlockJson(state.lorawan, kLoRaWanBlockFields, showSecrets)
                          : Json(nullptr);
    if (state.journalIndexesValid) {
        const auto& indexes = state.journalIndexes;
        // Equal oldest and write indexes mean an empty journal, which is how the check after
        // clearing the journals reads them.
        json["journal_indexes"] = {
            {"event_oldest", indexes[kEventOldest]},
            {"event_write", indexes[kEventWrite]},
            {"event_capacity", indexes[kEventCapacity]},
            {"measurement_oldest", indexes[kMeOldest]},
            {"measurement_write", indexes[kMeWrite]},
            {"measurement_capacity", indexes[kMeCapacity]},
        };
    } else {
        json["journal_indexes"] = nullptr;
    }
    return json;
}

}  // namespace kavrim::cli
