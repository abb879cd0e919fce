// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ServiceSession.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "core/base/ByteOrder.h"
#include "core/journals/EventMessages.h"
#include "core/sensors/SubstanceCatalogue.h"

namespace kavrim::sim {
namespace {

using namespace layout::channel_record;

// Bits of p1 of a threshold event (code 32) and of the second calibration point (code 16).
constexpr std::uint32_t kUpperThreshold1Event = 1u << 24;
constexpr std::uint32_t kUpperThreshold2Event = 1u << 25;
constexpr std::uint32_t kLowerThreshold1Event = 1u << 26;
constexpr std::uint32_t kSecondCalibrationPoint = 1u << 24;

// Seconds between two events of the session: a tool writing item after item.
constexpr std::uint32_t kMinStep = 12;
constexpr std::uint32_t kStepSpread = 13;

// Where the value of a setting change (code 256) comes from.
enum class Source {
    kCommon,         // a number of the common block
    kCommunication,  // a number of the communication block
    kLoRaWan,        // a number of the LoRaWAN block
    kAddress,        // a dotted address text of the communication block, as a 32-bit number
    kEventTime,      // the time the change was made (the clock was set)
    kNone,           // a text, password or key: the detector logs only that it changed
};

struct SettingChange {
    std::uint32_t subCode;
    Source source;
    std::string_view key = {};
};

// Every setting sub-code the detector logs, in sub-code order.
constexpr SettingChange kSettingChanges[] = {
    {0, Source::kCommon, "Language"},
    {1, Source::kCommon, "Theme"},
    {2, Source::kCommon, "Autoc"},
    {3, Source::kCommon, "Sound"},
    {4, Source::kCommon, "Vibro"},
    {5, Source::kCommon, "SignalsCancel"},
    {6, Source::kCommon, "Sleep"},
    {7, Source::kCommon, "LopoBrightness"},
    {8, Source::kCommon, "Environment"},
    {9, Source::kCommon, "MePeriod"},
    {10, Source::kCommon, "StorePeriod"},
    {11, Source::kEventTime},
    {12, Source::kNone},  // access password
    {13, Source::kCommunication, "CommMode"},
    {14, Source::kNone},  // communication name
    {15, Source::kCommunication, "CommTimeout"},
    {16, Source::kCommunication, "RfPower"},
    {17, Source::kNone},  // WiFi SSID
    {18, Source::kNone},  // WiFi password
    {19, Source::kAddress, "DeviceIp"},
    {20, Source::kCommunication, "DevicePort"},
    {21, Source::kNone},  // MQTT user
    {22, Source::kNone},  // MQTT password
    {23, Source::kAddress, "MqttIp"},
    {24, Source::kCommunication, "MqttPort"},
    {25, Source::kCommunication, "MqttQos"},
    {26, Source::kNone},  // MQTT topic
    {27, Source::kCommon, "Timezone"},
    {28, Source::kCommon, "GnssEnable"},
    {29, Source::kCommon, "GnssTc"},
    {30, Source::kNone},  // communication password
    {31, Source::kLoRaWan, "LoRaMode"},
    {32, Source::kLoRaWan, "LoRaRegion"},
    {33, Source::kLoRaWan, "LoRaActivation"},
    {34, Source::kLoRaWan, "LoRaDevAddr"},
    {35, Source::kNone},  // JoinEUI
    {36, Source::kNone},  // application key
    {37, Source::kNone},  // network key
    {38, Source::kLoRaWan, "LoRaTxPeriod"},
    {39, Source::kLoRaWan, "LoRaDataRate"},
    {40, Source::kCommon, "ScreenAuto"},
};

// "192.168.4.100" as 0xC0A80464; 0 for a text that is not a dotted address.
std::uint32_t DottedAddress(const std::string& text) {
    unsigned parts[4] = {};
    char tail = 0;
    if (std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                    &tail) != 4) {
        return 0;
    }
    std::uint32_t address = 0;
    for (const unsigned part : parts) {
        if (part > 255) {
            return 0;
        }
        address = address << 8 | part;
    }
    return address;
}

std::uint32_t SettingValue(const SettingChange& change, const ParameterBlocks& blocks,
                           std::uint32_t time) {
    const auto number = [&](std::span<const BlockField> fields,
                            std::span<const std::uint8_t> block) {
        const BlockField* field = FindBlockField(fields, change.key);
        return field != nullptr ? GetNumberField(block, *field) : 0;
    };
    switch (change.source) {
        case Source::kCommon:
            return number(kCommonBlockFields, blocks.Common());
        case Source::kCommunication:
            return number(kCommunicationBlockFields, blocks.Communication());
        case Source::kLoRaWan:
            return number(kLoRaWanBlockFields, blocks.LoRaWan());
        case Source::kAddress: {
            const BlockField* field = FindBlockField(kCommunicationBlockFields, change.key);
            return field != nullptr ? DottedAddress(GetTextField(blocks.Communication(), *field))
                                    : 0;
        }
        case Source::kEventTime:
            return time;
        case Source::kNone:
            return 0;
    }
    return 0;
}

std::uint32_t FloatWord(std::optional<float> value) {
    return value ? BitsFromFloat(*value) : kAbsentWord;
}

// The two calibration gases: zero gas (nitrogen for oxygen) and a span gas at about two and a
// half times the first alarm level (air for oxygen).
std::pair<float, float> CalibrationGases(const ChannelRecord& record) {
    const float bottom = layout::LoadFloatField(record, kLowerLimit).value_or(0.0f);
    const std::optional<float> top = layout::LoadFloatField(record, kUpperLimit);
    if (layout::LoadField(record, kSubstance) == kOxygenSubstance) {
        return {0.0f, 20.9f};
    }
    const std::optional<float> upper1 = layout::LoadFloatField(record, kUpperThreshold1);
    const std::optional<float> upper2 = layout::LoadFloatField(record, kUpperThreshold2);
    const float alarm = upper1   ? *upper1
                        : upper2 ? *upper2
                                 : bottom + 0.2f * (top.value_or(bottom + 100) - bottom);
    const float span = bottom + 2.5f * (alarm - bottom);
    return {bottom, top ? std::min(span, *top) : span};
}

class SessionLog {
  public:
    SessionLog(std::int64_t start, SeededRandom& random) : time_(start), random_(random) {}

    void Add(std::uint32_t code, std::uint32_t p1, std::uint32_t p2) {
        events_.push_back({static_cast<std::uint32_t>(time_), code, p1, p2});
        time_ += kMinStep + random_.Below(kStepSpread);
    }
    std::uint32_t Time() const { return static_cast<std::uint32_t>(time_); }
    std::vector<ModbusJournalRecord> Take() { return std::move(events_); }

  private:
    std::int64_t time_;
    SeededRandom& random_;
    std::vector<ModbusJournalRecord> events_;
};

}  // namespace

std::vector<ModbusJournalRecord> ServiceSessionEvents(const ParameterBlocks& blocks,
                                                      const ChannelModel& channels,
                                                      std::int64_t start, SeededRandom& random) {
    SessionLog log(start, random);
    std::vector<int> polled = channels.PolledChannels();
    if (polled.empty()) {
        polled.push_back(0);
    }
    const auto& setups = channels.Channels();

    // The first channel's module is swapped.
    const auto first = static_cast<std::uint32_t>(polled.front());
    const ChannelRecord& firstRecord = setups[first].record;
    log.Add(kEventChannelEnabled, first, 0);
    log.Add(kEventChannelFault, first, 1);
    log.Add(kEventChannelFault, first, 0);
    log.Add(kEventChannelEnabled, first,
            layout::LoadField(firstRecord, kPollingEnabled) != 0 ? 1 : 0);
    log.Add(kEventFactoryReset, first, 0);

    for (const int index : polled) {
        const auto channel = static_cast<std::uint32_t>(index);
        const ChannelRecord& record = setups[channel].record;
        const auto [zeroGas, spanGas] = CalibrationGases(record);
        log.Add(kEventCalibration, channel, BitsFromFloat(zeroGas));
        log.Add(kEventCalibration, channel | kSecondCalibrationPoint, BitsFromFloat(spanGas));
        log.Add(kEventAutoCalibration, channel,
                layout::LoadField(record, kAutoCalibration) != 0 ? 1 : 0);
        log.Add(kEventDisplayUnit, channel, layout::LoadField(record, kDisplayUnit));
        log.Add(kEventThreshold, channel | kUpperThreshold1Event,
                FloatWord(layout::LoadFloatField(record, kUpperThreshold1)));
        log.Add(kEventThreshold, channel | kUpperThreshold2Event,
                FloatWord(layout::LoadFloatField(record, kUpperThreshold2)));
        log.Add(kEventThreshold, channel | kLowerThreshold1Event,
                FloatWord(layout::LoadFloatField(record, kLowerThreshold1)));
        log.Add(kEventThreshold, channel,
                FloatWord(layout::LoadFloatField(record, kLowerThreshold2)));
    }

    for (const SettingChange& change : kSettingChanges) {
        log.Add(kEventSettingChanged, change.subCode, SettingValue(change, blocks, log.Time()));
    }
    return log.Take();
}

}  // namespace kavrim::sim
