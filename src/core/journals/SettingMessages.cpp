// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cstdio>
#include <string_view>

#include "core/device/LoRaRegions.h"
#include "core/journals/EventMessages.h"
#include "core/journals/MessagePattern.h"

namespace kavrim {
namespace {

// What fills the "{}" of a setting message, made from p2.
enum class Argument {
    // The texts of this kind have no "{}", so the empty argument made for them is dropped by
    // FillPattern.
    None,
    Unsigned,      // p2
    Hex8,          // p2 as eight upper-case hexadecimal digits
    SignedHours,   // p2 as signed seconds, in whole hours (towards zero), with its sign
    Minutes,       // p2 seconds in whole minutes
    LoRaMode,      // the name of the LoRa mode p2
    LoRaRegion,    // the region name of code p2
    LoRaDataRate,  // "ADR" for 0, else "DR" and p2 - 1
};

// One row of the table: subCode selects it and p2 chooses between its two texts. With an empty
// whenZero the ordinary text serves zero as well, so sub-code 9 with p2 = 0 reads "... 0 секунд".
struct SettingMessage {
    std::uint32_t subCode;
    std::string_view whenZero = {};  // the text when p2 is zero, where it differs
    std::string_view text = {};
    Argument argument = Argument::None;
};

// Sub-codes 0 to 40 each stand here once and the lookup goes by subCode, not by position, so the
// order of rows is free. The size is part of the type: a new row needs 42 here. A text with "{}"
// needs an argument kind, otherwise its slot is filled with nothing.
constexpr std::array<SettingMessage, 41> kSettingMessages{{
    {.subCode = 0,
     .whenZero = "Установлен язык интерфейса: русский",
     .text = "Установлен язык интерфейса: английский"},
    {.subCode = 1,
     .whenZero = "Установлена тема интерфейса: светлая",
     .text = "Установлена тема интерфейса: темная"},
    {.subCode = 2,
     .whenZero = "Автокалибровка при запуске выключена",
     .text = "Автокалибровка при запуске включена"},
    {.subCode = 3, .text = "Изменены настройки звукового оповещения"},
    {.subCode = 4, .text = "Изменены настройки оповещения вибрацией"},
    {.subCode = 5,
     .whenZero = "Запрещен сброс звукового оповещения",
     .text = "Разрешен сброс звукового оповещения"},
    {.subCode = 6,
     .whenZero = "Выключение индикатора не производится",
     .text = "Выключение индикатора через {} минут",
     .argument = Argument::Unsigned},
    {.subCode = 7,
     .text = "Установлена яркость при низком заряде: {} единиц",
     .argument = Argument::Unsigned},
    {.subCode = 8, .text = "Изменена маска анализа порогов значений окружающей среды"},
    {.subCode = 9,
     .text = "Установлен период опроса датчиков {} секунд",
     .argument = Argument::Unsigned},
    {.subCode = 10,
     .text = "Установлен период сохранения измерений {} секунд",
     .argument = Argument::Unsigned},
    {.subCode = 11, .text = "Изменено время устройства"},
    {.subCode = 12, .text = "Изменен пароль доступа"},
    {.subCode = 13,
     .whenZero = "Установлен режим коммуникации: WiFi",
     .text = "Установлен режим коммуникации: bluetooth"},
    {.subCode = 14, .text = "Изменено коммуникационное имя прибора"},
    {.subCode = 15,
     .whenZero = "Отключен таймаут коммуникации",
     .text = "Установлен таймаут коммуникации {} сек",
     .argument = Argument::Unsigned},
    {.subCode = 16,
     .text = "Установлена мощность передатчика коммуникации {} единиц",
     .argument = Argument::Unsigned},
    {.subCode = 17, .text = "Изменен WiFi SSID"},
    {.subCode = 18, .text = "Изменен пароль WiFi"},
    {.subCode = 19, .text = "Изменен IP-адрес прибора"},
    {.subCode = 20, .text = "Установлен IP порт прибора: {}", .argument = Argument::Unsigned},
    {.subCode = 21, .text = "Изменено имя пользователя MQTT сервера"},
    {.subCode = 22, .text = "Изменен пароль пользователя MQTT сервера"},
    {.subCode = 23, .text = "Изменен IP-адрес MQTT сервера"},
    {.subCode = 24, .text = "Установлен IP порт MQTT сервера: {}", .argument = Argument::Unsigned},
    {.subCode = 25, .text = "Установлен MQTT QoS: {}", .argument = Argument::Unsigned},
    {.subCode = 26, .text = "Изменен топик для записи на MQTT сервер"},
    {.subCode = 27, .text = "Установлен часовой пояс {}ч", .argument = Argument::SignedHours},
    {.subCode = 28,
     .whenZero = "Выключен приемник спутниковых координат",
     .text = "Включен приемник спутниковых координат"},
    {.subCode = 29,
     .whenZero = "Запрещена коррекция времени по спутниковым данным",
     .text = "Разрешена коррекция времени по спутниковым данным"},
    {.subCode = 30, .text = "Изменен коммуникационный пароль прибора"},
    {.subCode = 31, .text = "Установлен режим LoRa: {}", .argument = Argument::LoRaMode},
    {.subCode = 32, .text = "Установлен регион LoRa: {}", .argument = Argument::LoRaRegion},
    {.subCode = 33,
     .whenZero = "Установлен тип активации LoRa: OTAA",
     .text = "Установлен тип активации LoRa: ABP"},
    {.subCode = 34, .text = "Установлен LoRa DevAddr: {}", .argument = Argument::Hex8},
    {.subCode = 35, .text = "Изменен LoRa JoinEUI"},
    {.subCode = 36, .text = "Изменен LoRa Application Key"},
    {.subCode = 37, .text = "Изменен LoRA Network Key"},
    {.subCode = 38,
     .text = "Установлен период передачи LoRa: {} мин",
     .argument = Argument::Minutes},
    {.subCode = 39,
     .text = "Установлена скорость передачи LoRa: {}",
     .argument = Argument::LoRaDataRate},
    {.subCode = 40,
     .whenZero = "Выключена автоматическая регулировка яркости",
     .text = "Включена автоматическая регулировка яркости"},
}};

// Any mode other than 1 and 2, zero included, reads as switched off.
std::string_view LoRaModeName(std::uint32_t mode) {
    switch (mode) {
        case 1:
            return "передача показаний";
        case 2:
            return "передача показаний и прием оповещений";
        default:
            return "отключено";
    }
}

// Makes the one value that can go into a setting text. p2 arrives as raw unsigned 32 bits; the
// kind decides whether they are read as signed, scaled or looked up as a name.
std::string ArgumentText(Argument argument, std::uint32_t value) {
    switch (argument) {
        case Argument::None:
            return {};
        case Argument::Unsigned:
            return std::to_string(value);
        case Argument::Hex8: {
            char text[16];
            // Zero-padded to full width, so 0x1A2B gives "00001A2B". Eight digits and the closing
            // zero fit the buffer.
            std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
            return text;
        }
        case Argument::SignedHours: {
            // The cast has to come before the division. An offset of -10800 s is stored as
            // 4294956496: read as signed it gives -3, while an unsigned division would give
            // 1193043. The part of an hour is lost, so 19800 s (5.5 h) gives 5.
            const int hours = static_cast<std::int32_t>(value) / 3600;
            // Only the plus is added by hand, as std::to_string writes the minus itself. Zero
            // counts as positive: both 0 s and -1800 s give "+0".
            return (hours >= 0 ? "+" : "") + std::to_string(hours);
        }
        case Argument::Minutes:
            // Rounded down: 90 s gives 1, and anything under 60 s gives 0.
            return std::to_string(value / 60);
        case Argument::LoRaMode:
            return std::string(LoRaModeName(value));
        case Argument::LoRaRegion:
            return std::string(LoRaRegionName(value));
        case Argument::LoRaDataRate:
            // The stored number is one above the rate, since zero is taken for ADR: 1 gives "DR0"
            // and 6 gives "DR5". Testing zero first keeps the subtraction from wrapping round.
            return value == 0 ? "ADR" : "DR" + std::to_string(static_cast<std::int32_t>(value - 1));
    }
    // Reached only with a value that is no enumerator. Leaving out a default case lets the
    // compiler warn when a new kind is not handled above.
    return {};
}

}  // namespace

// Searches the table for the sub-code, then picks the zero text or fills the ordinary one through
// ArgumentText and FillPattern.
std::string SettingChangeMessage(std::uint32_t subCode, std::uint32_t value) {
    for (const SettingMessage& message : kSettingMessages) {
        if (message.subCode != subCode) {
            continue;
        }
        // The zero text is returned as it stands, without filling. Sub-code 6 with p2 = 0 thus
        // says that the display is not switched off, instead of "через 0 минут".
        if (value == 0 && !message.whenZero.empty()) {
            return std::string(message.whenZero);
        }
        // FillPattern receives only a view of the string ArgumentText returns. That temporary
        // lives until the end of this full expression, long enough to be copied into the result; a
        // view of it kept in a variable of its own would dangle.
        return FillPattern(message.text, {ArgumentText(message.argument, value)});
    }
    // Sub-codes outside the table, from 41 up, end here.
    return "?";
}

}  // namespace kavrim
