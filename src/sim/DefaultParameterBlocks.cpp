// SPDX-License-Identifier: GPL-3.0-or-later
// What a fresh simulated detector holds in its parameter blocks.
#include <string>
#include <string_view>

#include "sim/ParameterBlocks.h"
#include "sim/SeededRandom.h"

namespace kavrim::sim {
namespace {

// A starting value for one numeric field, found by its key in the block's field table.
struct NumberDefault {
    std::string_view key;
    std::int64_t value;
};

struct TextDefault {
    std::string_view key;
    std::string_view text;
};

// The mask sets bits 0 to 4, so the first five default channels are polled and fill slots 0 to 4.
// ChannelModel uses MePeriod as its sampling step, so readings change every 5 seconds.
constexpr NumberDefault kCommonDefaults[] = {
    {"SensorsMask", 0b0011111},  // channels 1-5: more than four, so journal instants take two
    {"Timezone", 10800},
    {"Language", 0},
    {"Theme", 1},
    {"Autoc", 1},
    {"MePeriod", 5},
    {"StorePeriod", 30},
    {"Sound", 15},
    {"Vibro", 2},
    {"SignalsCancel", 1},
    {"Sleep", 5},
    {"Brightness", 31},
    {"LopoBrightness", 3},
    {"Environment", 7},
    {"GnssEnable", 1},
    {"GnssTc", 1},
    {"ScreenAuto", 1},
};

constexpr NumberDefault kCommunicationNumbers[] = {
    {"CommMode", 0},     {"CommTimeout", 3600}, {"RfPower", 5},
    {"DevicePort", 502}, {"MqttPort", 1883},    {"MqttQos", 1},
};

constexpr TextDefault kCommunicationTexts[] = {
    {"CommName", "kavrimdev"},  {"WiFiSsid", "kavrimap"},  {"DeviceIp", "192.168.4.100"},
    {"MqttUser", "kavrimuser"}, {"MqttIp", "192.168.4.1"}, {"MqttTopic", "kavrimdata"},
};

// Passwords of the detector's own, different for each seed.
constexpr std::string_view kSeededPasswords[] = {"WiFiPass", "MqttPassword"};
constexpr std::size_t kSeededPasswordLength = 10;

constexpr NumberDefault kLoRaWanNumbers[] = {
    {"LoRaMode", 1},        // transmit readings
    {"LoRaRegion", 9},      // RU864
    {"LoRaActivation", 0},  // OTAA
    {"LoRaTxPeriod", 900},  // s
    {"LoRaDataRate", 1},    // DR0
};

// The address and the EUI and keys of the detector's own, different for each seed.
constexpr std::string_view kSeededLoRaWanFields[] = {"LoRaDevAddr", "LoRaJoinEUI", "LoRaAppKey",
                                                     "LoRaNwkKey"};

// Writes each listed number into its field. The field table is a template parameter so that the
// three blocks can share this code. A key that the table does not contain is skipped without an
// error, so a misspelt key leaves its field at zero.
template <typename Fields>
void SetNumbers(std::span<std::uint8_t> block, const Fields& fields,
                std::span<const NumberDefault> values) {
    for (const NumberDefault& value : values) {
        if (const BlockField* field = FindBlockField(fields, value.key)) {
            SetNumberField(block, *field, static_cast<std::uint32_t>(value.value));
        }
    }
}

}  // namespace

// Takes no seed, so each fresh detector starts with the same common block. Fields without a
// default stay zero.
CommonBlock DefaultCommonBlock() {
    CommonBlock block{};
    SetNumbers(block, kCommonBlockFields, kCommonDefaults);
    return block;
}

CommunicationBlock DefaultCommunicationBlock(std::uint64_t seed) {
    CommunicationBlock block{};
    SetNumbers(block, kCommunicationBlockFields, kCommunicationNumbers);
    for (const TextDefault& text : kCommunicationTexts) {
        if (const BlockField* field = FindBlockField(kCommunicationBlockFields, text.key)) {
            SetTextField(block, *field, text.text);
        }
    }
    // The constant differs from the one used for the LoRaWAN block, so the two generators start
    // from different values although both blocks get the same seed.
    SeededRandom random(seed ^ 0xC0111ull);
    // Both passwords come from one generator, so their order in the list decides which digits each
    // one gets. Putting a new key in front would change the passwords that follow for a given
    // seed.
    for (const std::string_view key : kSeededPasswords) {
        std::string password;
        for (std::size_t i = 0; i < kSeededPasswordLength; ++i) {
            // Adding the draw to '0' turns it into a decimal digit, so a draw of 7 appends '7'.
            password += static_cast<char>('0' + random.Below(10));
        }
        // The digits are drawn before the field is looked up, so a key that is not found still
        // uses its ten draws and does not shift the next password.
        if (const BlockField* field = FindBlockField(kCommunicationBlockFields, key)) {
            SetTextField(block, *field, password);
        }
    }
    return block;
}

LoRaWanBlock DefaultLoRaWanBlock(std::uint64_t seed) {
    LoRaWanBlock block{};
    SetNumbers(block, kLoRaWanBlockFields, kLoRaWanNumbers);
    SeededRandom random(seed ^ 0x10AAull);
    for (const std::string_view key : kSeededLoRaWanFields) {
        if (const BlockField* field = FindBlockField(kLoRaWanBlockFields, key)) {
            // One draw is used per byte, so the field's size decides how many are taken. Changing
            // the size or order of a field changes the bytes of those after it for the same seed.
            for (std::size_t i = 0; i < field->size; ++i) {
                // The cast keeps the low eight bits of the draw.
                block[field->offset + i] = static_cast<std::uint8_t>(random.Next());
            }
        }
    }
    return block;
}

}  // namespace kavrim::sim
