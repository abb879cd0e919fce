// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/DetectorBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim {

// Describes the settings blocks as tables of named fields, and reads and writes such fields in the
// raw byte images. An entry found with FindBlockField goes, with a block of the same layout, to
// the number or text functions; these check that it fits the block but not its kind, so the caller
// must choose the matching one. The common block can also be reached by CommonField, which works
// only while enum, table and block size agree: seventeen four-byte numbers in the same order.
const std::array<BlockField, 17> kCommonBlockFields = {{
    {"SensorsMask", 0, 4, FieldKind::kInt32},
    {"Timezone", 4, 4, FieldKind::kInt32},  // seconds east of UTC
    {"Language", 8, 4, FieldKind::kInt32},
    {"Theme", 12, 4, FieldKind::kInt32},
    {"Autoc", 16, 4, FieldKind::kInt32},
    {"MePeriod", 20, 4, FieldKind::kInt32},     // s
    {"StorePeriod", 24, 4, FieldKind::kInt32},  // s
    {"Sound", 28, 4, FieldKind::kInt32},        // bits
    {"Vibro", 32, 4, FieldKind::kInt32},
    {"SignalsCancel", 36, 4, FieldKind::kInt32},
    {"Sleep", 40, 4, FieldKind::kInt32},  // min
    {"Brightness", 44, 4, FieldKind::kInt32},
    {"LopoBrightness", 48, 4, FieldKind::kInt32},
    {"Environment", 52, 4, FieldKind::kInt32},  // bits
    {"GnssEnable", 56, 4, FieldKind::kInt32},
    {"GnssTc", 60, 4, FieldKind::kInt32},
    {"ScreenAuto", 64, 4, FieldKind::kInt32},
}};

// The fields follow one another without gaps, each offset being the previous offset plus size; the
// last ends at 200 + 32 = 232, the block size.
const std::array<BlockField, 14> kCommunicationBlockFields = {{
    {"CommMode", 0, 4, FieldKind::kInt32},  // 0 WiFi, 1 Bluetooth
    {"CommName", 4, 16, FieldKind::kText},
    {"CommTimeout", 20, 4, FieldKind::kInt32},  // s
    {"RfPower", 24, 4, FieldKind::kInt32},
    {"WiFiSsid", 28, 32, FieldKind::kText},
    {"WiFiPass", 60, 32, FieldKind::kText},
    {"DeviceIp", 92, 16, FieldKind::kText},  // dotted address
    {"DevicePort", 108, 4, FieldKind::kInt32},
    {"MqttUser", 112, 32, FieldKind::kText},
    {"MqttPassword", 144, 32, FieldKind::kText},
    {"MqttIp", 176, 16, FieldKind::kText},
    {"MqttPort", 192, 4, FieldKind::kInt32},
    {"MqttQos", 196, 4, FieldKind::kInt32},
    {"MqttTopic", 200, 32, FieldKind::kText},
}};

// The kBytes fields may hold zero bytes anywhere, so GetTextField would cut them short. The last
// field ends at 60 + 4 = 64, the block size.
const std::array<BlockField, 9> kLoRaWanBlockFields = {{
    {"LoRaMode", 0, 4, FieldKind::kInt32},
    {"LoRaRegion", 4, 4, FieldKind::kInt32},      // 0..9
    {"LoRaActivation", 8, 4, FieldKind::kInt32},  // 0 OTAA, 1 ABP
    {"LoRaDevAddr", 12, 4, FieldKind::kUInt32},
    {"LoRaJoinEUI", 16, 8, FieldKind::kBytes},
    {"LoRaAppKey", 24, 16, FieldKind::kBytes},
    {"LoRaNwkKey", 40, 16, FieldKind::kBytes},
    {"LoRaTxPeriod", 56, 4, FieldKind::kInt32},  // s
    {"LoRaDataRate", 60, 4, FieldKind::kInt32},  // 0 adaptive, n = DR(n-1)
}};

// Keys must match exactly, including case. The result points into the caller's table and is valid
// only as long as that is.
const BlockField* FindBlockField(std::span<const BlockField> fields, std::string_view key) {
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [key](const BlockField& field) { return field.key == key; });
    return it == fields.end() ? nullptr : &*it;
}

std::int32_t GetCommonField(const CommonBlock& block, CommonField field) {
    // The enumerator's position gives the offset: kMePeriod is 5, so it is read at byte 20, as in
    // the table. The last one, 16, ends at byte 68, exactly the block size.
    return LoadLeI32(block.data() + 4 * static_cast<std::size_t>(field));
}

void SetCommonField(CommonBlock& block, CommonField field, std::int32_t value) {
    StoreLeI32(block.data() + 4 * static_cast<std::size_t>(field), value);
}

std::uint32_t GetNumberField(std::span<const std::uint8_t> block, const BlockField& field) {
    // Four bytes are read whatever the field's size says. A field outside the block gives 0, which
    // cannot be told from a stored zero.
    if (field.offset + 4 > block.size()) {
        return 0;
    }
    return LoadLe32(block.data() + field.offset);
}

void SetNumberField(std::span<std::uint8_t> block, const BlockField& field, std::uint32_t value) {
    if (field.offset + 4 <= block.size()) {
        StoreLe32(block.data() + field.offset, value);
    }
}

std::string GetTextField(std::span<const std::uint8_t> block, const BlockField& field) {
    if (field.offset + field.size > block.size()) {
        return {};
    }
    const auto* begin = reinterpret_cast<const char*>(block.data() + field.offset);
    // The length is bounded by the field, because a text that fills it completely has no closing
    // zero.
    return std::string(begin, strnlen(begin, field.size));
}

void SetTextField(std::span<std::uint8_t> block, const BlockField& field, std::string_view text) {
    if (field.offset + field.size > block.size()) {
        return;
    }
    std::uint8_t* begin = block.data() + field.offset;
    // Clearing the whole field first removes the tail of a longer old text.
    std::memset(begin, 0, field.size);
    // Cut by bytes, not characters; a text of the full size or longer leaves no closing zero.
    std::memcpy(begin, text.data(), std::min(text.size(), field.size));
}

int PolledChannelCount(const CommonBlock& block) {
    // std::popcount accepts only unsigned types, hence the cast. A mask of 0x7F gives 7; 0x3FF has
    // ten bits set and is held to 8.
    const auto mask = static_cast<std::uint32_t>(GetCommonField(block, CommonField::kSensorsMask));
    return std::min(std::popcount(mask), detector::kChannelSlots);
}

}  // namespace kavrim
