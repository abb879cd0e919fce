// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journals/EventMessages.h"

#include <array>
#include <bit>
#include <string_view>

#include "core/base/NumberText.h"
#include "core/journals/JournalTime.h"
#include "core/journals/MessagePattern.h"
#include "core/sensors/Units.h"

namespace kavrim {
namespace {

constexpr std::string_view kUnknownEvent = "?";

// Which parameter picks between an event's two texts.
enum class Condition { None, P1Zero, P2Zero };

// Events whose text depends on nothing but a zero test and the channel.
struct EventText {
    std::uint32_t code;
    Condition condition = Condition::None;
    std::string_view whenZero = {};  // with a condition: the text when the parameter is zero
    std::string_view text = {};      // "{}": the channel p1 + 1, then the display unit of p2
};

constexpr std::array<EventText, 8> kEventTexts{{
    {.code = kEventPowerOn, .text = "Питание включено"},
    {.code = kEventPowerOff, .text = "Питание выключено"},
    {.code = kEventChannelFault,
     .condition = Condition::P2Zero,
     .whenZero = "Канал {} исправен",
     .text = "Канал {} неисправен"},
    {.code = kEventChannelEnabled,
     .condition = Condition::P2Zero,
     .whenZero = "Канал {} выключен",
     .text = "Канал {} включен"},
    {.code = kEventAutoCalibration,
     .condition = Condition::P2Zero,
     .whenZero = "Выключена автокалибровка канала {}",
     .text = "Включена автокалибровка канала {}"},
    {.code = kEventBattery,
     .condition = Condition::P1Zero,
     .whenZero = "Нормальный заряд батареи",
     .text = "Низкий заряд батареи"},
    {.code = kEventFactoryReset, .text = "В канале {} выполнен сброс к заводским настройкам"},
    {.code = kEventDisplayUnit, .text = "Изменены единицы отображения канала {} на {}"},
}};

// Which of a channel's four thresholds a threshold event is about: the first bit set of 24, 25,
// 26 in p1; none of them is lower threshold 2.
struct ThresholdName {
    std::uint32_t bit;
    std::string_view name;
};

constexpr std::array<ThresholdName, 4> kThresholdNames{{
    {1u << 24, "порога 1 вверх"},
    {1u << 25, "порога 2 вверх"},
    {1u << 26, "порога 1 вниз"},
    {0, "порога 2 вниз"},
}};

// A calibration's second point carries a value in the high byte of p1.
constexpr std::uint32_t kSecondCalibrationPoint = 0x1000000u;

std::string Unsigned(std::uint32_t value) {
    return std::to_string(value);
}

// Channels are counted from 1; the arithmetic wraps like the detector's 32-bit words.
std::string Channel(std::uint32_t p1) {
    return Unsigned(p1 + 1);
}

// Calibration and threshold events keep other data above the channel's low byte.
std::string ChannelOfLowByte(std::uint32_t p1) {
    return Unsigned((p1 & 0xFFu) + 1);
}

// p2 read as a float, printed with six decimals.
std::string FloatValue(std::uint32_t p2) {
    return FormatFixed(std::bit_cast<float>(p2), 6);
}

int UnitCodeOf(std::uint32_t p2) {
    return p2 < kUnitCount ? static_cast<int>(p2) : kUnitNone;
}

std::string CalibrationMessage(const ModbusJournalRecord& record) {
    const std::string_view pattern = record.p1 < kSecondCalibrationPoint
                                         ? "Выполнена калибровка канала {} в точке C1, значение {}"
                                         : "Выполнена калибровка канала {} в точке C2, значение {}";
    return FillPattern(pattern, {ChannelOfLowByte(record.p1), FloatValue(record.p2)});
}

std::string ThresholdMessage(const ModbusJournalRecord& record) {
    std::string_view threshold;
    for (const ThresholdName& name : kThresholdNames) {
        if (name.bit == 0 || (record.p1 & name.bit) != 0) {
            threshold = name.name;
            break;
        }
    }
    const std::string channel = ChannelOfLowByte(record.p1);
    if (record.p2 == kAbsentWord) {
        return FillPattern("В канале {} сброшено значение {}", {channel, threshold});
    }
    return FillPattern("В канале {} установлено значение {}, значение {}",
                       {channel, threshold, FloatValue(record.p2)});
}

std::string SimpleMessage(const EventText& event, const ModbusJournalRecord& record) {
    bool zero = false;
    if (event.condition == Condition::P1Zero) {
        zero = record.p1 == 0;
    } else if (event.condition == Condition::P2Zero) {
        zero = record.p2 == 0;
    }
    return FillPattern(zero ? event.whenZero : event.text,
                       {Channel(record.p1), UnitDisplayText(UnitCodeOf(record.p2))});
}

}  // namespace

std::string EventJournalMessage(const ModbusJournalRecord& record) {
    switch (record.code) {
        case kEventCalibration:
            return CalibrationMessage(record);
        case kEventThreshold:
            return ThresholdMessage(record);
        case kEventSettingChanged:
            return SettingChangeMessage(record.p1, record.p2);
        default:
            break;
    }
    for (const EventText& event : kEventTexts) {
        if (event.code == record.code) {
            return SimpleMessage(event, record);
        }
    }
    return std::string(kUnknownEvent);
}

std::uint32_t EventJournalTime(const ModbusJournalRecord& record) {
    return record.code == kEventPowerOff ? record.p1 : record.time;
}

std::string EventJournalTimeText(const ModbusJournalRecord& record) {
    return FormatJournalTime(EventJournalTime(record));
}

}  // namespace kavrim
