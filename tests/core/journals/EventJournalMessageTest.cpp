// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "JournalTestSupport.h"
#include "core/journals/EventMessages.h"

namespace kavrim {
namespace {

using test::Bits;

// These tables check how an event record is turned into the text shown in the journal and into its
// time column. A row gives the code and two parameter words of a record with the exact message
// expected, and one parameterized test runs both tables. The first table covers the device and
// channel events, the second the changed settings, whose kind is carried in p1. The time column is
// tested apart, under a fixed time zone, because it is written in local time.
struct MessageCase {
    std::uint32_t code;
    // In channel events this holds a channel number counted from 0, which the text shows plus one:
    // p1 = 6 reads as channel 7. With codes 16 and 32 the channel is taken from the low byte and
    // higher bits carry further choices.
    std::uint32_t p1;
    // The meaning depends on the code: an on/off flag, an index, a plain number or the bit pattern
    // of a float made with Bits. With code 32, kAbsentWord means that the threshold was reset and
    // has no value.
    std::uint32_t p2;
    const char* message;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the report
// would show raw bytes.
std::ostream& operator<<(std::ostream& out, const MessageCase& c) {
    return out << "code " << c.code << " p1 " << c.p1 << " p2 " << c.p2;
}

class EventJournalMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(EventJournalMessageTest, Text) {
    const MessageCase& c = GetParam();
    // The time is the same in all cases because the message does not depend on it. Even the
    // power-off text leaves out the moment held in p1.
    EXPECT_EQ(EventJournalMessage({1700000000, c.code, c.p1, c.p2}), c.message);
}

// With code 32 these bits name the threshold and are tested in this order: bit 24 is threshold 1
// up, bit 25 threshold 2 up, bit 26 threshold 1 down, and none of them threshold 2 down. The first
// one set wins, so bits 24 and 25 together give threshold 1 up, and 25 with 26 give threshold 2
// up. Bits outside the low byte and these three do not matter: 0x0300 is channel 1, threshold 2
// down.
constexpr std::uint32_t kBit24 = 1u << 24, kBit25 = 1u << 25, kBit26 = 1u << 26;

// With code 16 the top byte of p1 picks the point: zero is C1, anything else C2. So 0x00FFFF04 is
// channel 5 at C1, its middle bytes ignored, and 0xFF000102 is channel 3 at C2. With code 64 a p2
// past the known units gives "?" in place of the unit, while the rest of the sentence stays. With
// code 512 only p1 decides, so p2 = 1 still reads as a normal charge. Codes are compared whole: 3
// is not taken as 1 and 2 together but is unknown.
INSTANTIATE_TEST_SUITE_P(
    Events, EventJournalMessageTest,
    testing::Values(
        MessageCase{1, 0, 0, "Питание включено"},
        MessageCase{2, 1700000000, 0, "Питание выключено"},
        MessageCase{4, 0, 1, "Канал 1 неисправен"}, MessageCase{4, 6, 0, "Канал 7 исправен"},
        MessageCase{8, 2, 5, "Канал 3 включен"}, MessageCase{8, 2, 0, "Канал 3 выключен"},
        MessageCase{16, 0x01, Bits(0.5f),
                    "Выполнена калибровка канала 2 в точке C1, значение 0.500000"},
        MessageCase{16, 0x00FFFF04, Bits(-12.25f),
                    "Выполнена калибровка канала 5 в точке C1, значение -12.250000"},
        MessageCase{16, 0x01000000, Bits(100.0f),
                    "Выполнена калибровка канала 1 в точке C2, значение 100.000000"},
        MessageCase{16, 0xFF000102, Bits(2.5f),
                    "Выполнена калибровка канала 3 в точке C2, значение 2.500000"},
        MessageCase{32, kBit24 | 1, kAbsentWord, "В канале 2 сброшено значение порога 1 вверх"},
        MessageCase{32, kBit25 | kBit26, kAbsentWord,
                    "В канале 1 сброшено значение порога 2 вверх"},
        MessageCase{32, kBit26 | 6, kAbsentWord, "В канале 7 сброшено значение порога 1 вниз"},
        MessageCase{32, 0x0300, kAbsentWord, "В канале 1 сброшено значение порога 2 вниз"},
        MessageCase{32, kBit24 | kBit25, Bits(10.0f),
                    "В канале 1 установлено значение порога 1 вверх, значение 10.000000"},
        MessageCase{32, kBit25 | 3, Bits(25.0f),
                    "В канале 4 установлено значение порога 2 вверх, значение 25.000000"},
        MessageCase{32, kBit26 | 4, Bits(18.0f),
                    "В канале 5 установлено значение порога 1 вниз, значение 18.000000"},
        MessageCase{32, 2, Bits(0.125f),
                    "В канале 3 установлено значение порога 2 вниз, значение 0.125000"},
        MessageCase{64, 1, 1, "Изменены единицы отображения канала 2 на мг/м3"},
        MessageCase{64, 0, 4, "Изменены единицы отображения канала 1 на %НКПР"},
        MessageCase{64, 0, 5, "Изменены единицы отображения канала 1 на ?"},
        MessageCase{64, 0, 0xFFFFFFFF, "Изменены единицы отображения канала 1 на ?"},
        MessageCase{128, 3, 1, "Включена автокалибровка канала 4"},
        MessageCase{128, 3, 0, "Выключена автокалибровка канала 4"},
        MessageCase{512, 1, 0, "Низкий заряд батареи"},
        MessageCase{512, 0, 1, "Нормальный заряд батареи"},
        MessageCase{1024, 5, 0, "В канале 6 выполнен сброс к заводским настройкам"},
        // Channel numbers wrap like the detector's words.
        MessageCase{4, 0xFFFFFFFF, 1, "Канал 0 неисправен"}, MessageCase{0, 0, 0, "?"},
        MessageCase{3, 0, 0, "?"}, MessageCase{2048, 0, 0, "?"},
        MessageCase{0xFFFFFFFF, 0, 0, "?"}));

// The sub-code that says which setting changed travels in p1, and the new value in p2.
MessageCase Setting(std::uint32_t subCode, std::uint32_t p2, const char* message) {
    return {kEventSettingChanged, subCode, p2, message};
}

// Time zones are signed seconds divided by 3600 towards zero: 19800 gives +5, -5400 gives -1, and
// -1800 gives 0, shown with a plus because the sign follows the result. The LoRa period is cut to
// whole minutes, so 59 seconds is 0. Data rates are shifted by one, 0 being ADR and 6 being DR5.
// Region values above 8 all read as RU864 here, and unknown LoRa modes as switched off. DevAddr is
// padded to eight upper-case hex digits. Unknown sub-codes give "?".
INSTANTIATE_TEST_SUITE_P(
    Settings, EventJournalMessageTest,
    testing::Values(
        Setting(0, 0, "Установлен язык интерфейса: русский"),
        Setting(0, 1, "Установлен язык интерфейса: английский"),
        Setting(1, 0, "Установлена тема интерфейса: светлая"),
        Setting(1, 2, "Установлена тема интерфейса: темная"),
        Setting(2, 1, "Автокалибровка при запуске включена"),
        Setting(2, 0, "Автокалибровка при запуске выключена"),
        Setting(3, 7, "Изменены настройки звукового оповещения"),
        Setting(4, 0, "Изменены настройки оповещения вибрацией"),
        Setting(5, 0, "Запрещен сброс звукового оповещения"),
        Setting(5, 1, "Разрешен сброс звукового оповещения"),
        Setting(6, 0, "Выключение индикатора не производится"),
        Setting(6, 5, "Выключение индикатора через 5 минут"),
        Setting(7, 30, "Установлена яркость при низком заряде: 30 единиц"),
        Setting(8, 3, "Изменена маска анализа порогов значений окружающей среды"),
        Setting(9, 10, "Установлен период опроса датчиков 10 секунд"),
        Setting(10, 4294967295u, "Установлен период сохранения измерений 4294967295 секунд"),
        Setting(11, 0, "Изменено время устройства"), Setting(12, 0, "Изменен пароль доступа"),
        Setting(13, 0, "Установлен режим коммуникации: WiFi"),
        Setting(13, 1, "Установлен режим коммуникации: bluetooth"),
        Setting(14, 0, "Изменено коммуникационное имя прибора"),
        Setting(15, 0, "Отключен таймаут коммуникации"),
        Setting(15, 120, "Установлен таймаут коммуникации 120 сек"),
        Setting(16, 8, "Установлена мощность передатчика коммуникации 8 единиц"),
        Setting(17, 0, "Изменен WiFi SSID"), Setting(18, 0, "Изменен пароль WiFi"),
        Setting(19, 0, "Изменен IP-адрес прибора"),
        Setting(20, 502, "Установлен IP порт прибора: 502"),
        Setting(21, 0, "Изменено имя пользователя MQTT сервера"),
        Setting(22, 0, "Изменен пароль пользователя MQTT сервера"),
        Setting(23, 0, "Изменен IP-адрес MQTT сервера"),
        Setting(24, 1883, "Установлен IP порт MQTT сервера: 1883"),
        Setting(25, 2, "Установлен MQTT QoS: 2"),
        Setting(26, 0, "Изменен топик для записи на MQTT сервер"),
        Setting(27, static_cast<std::uint32_t>(-10800), "Установлен часовой пояс -3ч"),
        Setting(27, 10800, "Установлен часовой пояс +3ч"),
        Setting(27, 0, "Установлен часовой пояс +0ч"),
        Setting(27, 19800, "Установлен часовой пояс +5ч"),
        Setting(27, static_cast<std::uint32_t>(-1800), "Установлен часовой пояс +0ч"),
        Setting(27, static_cast<std::uint32_t>(-5400), "Установлен часовой пояс -1ч"),
        Setting(28, 0, "Выключен приемник спутниковых координат"),
        Setting(28, 1, "Включен приемник спутниковых координат"),
        Setting(29, 0, "Запрещена коррекция времени по спутниковым данным"),
        Setting(29, 1, "Разрешена коррекция времени по спутниковым данным"),
        Setting(30, 0, "Изменен коммуникационный пароль прибора"),
        Setting(31, 1, "Установлен режим LoRa: передача показаний"),
        Setting(31, 2, "Установлен режим LoRa: передача показаний и прием оповещений"),
        Setting(31, 0, "Установлен режим LoRa: отключено"),
        Setting(31, 3, "Установлен режим LoRa: отключено"),
        Setting(32, 0, "Установлен регион LoRa: AS923"),
        Setting(32, 5, "Установлен регион LoRa: EU868"),
        Setting(32, 8, "Установлен регион LoRa: US915"),
        Setting(32, 9, "Установлен регион LoRa: RU864"),
        Setting(32, 200, "Установлен регион LoRa: RU864"),
        Setting(32, 0xFFFFFFFF, "Установлен регион LoRa: RU864"),
        Setting(33, 0, "Установлен тип активации LoRa: OTAA"),
        Setting(33, 1, "Установлен тип активации LoRa: ABP"),
        Setting(34, 0x26011BCD, "Установлен LoRa DevAddr: 26011BCD"),
        Setting(34, 0xAB, "Установлен LoRa DevAddr: 000000AB"),
        Setting(35, 0, "Изменен LoRa JoinEUI"), Setting(36, 0, "Изменен LoRa Application Key"),
        Setting(37, 0, "Изменен LoRA Network Key"),
        Setting(38, 3600, "Установлен период передачи LoRa: 60 мин"),
        Setting(38, 59, "Установлен период передачи LoRa: 0 мин"),
        Setting(39, 0, "Установлена скорость передачи LoRa: ADR"),
        Setting(39, 1, "Установлена скорость передачи LoRa: DR0"),
        Setting(39, 6, "Установлена скорость передачи LoRa: DR5"),
        Setting(40, 1, "Включена автоматическая регулировка яркости"),
        Setting(40, 0, "Выключена автоматическая регулировка яркости"), Setting(41, 0, "?"),
        Setting(0xFFFFFFFF, 1, "?")));

TEST(EventJournalTimeTest, TimeColumnIsLocalAndPowerOffShowsP1) {
    // The zone is pinned for the life of this object; otherwise the expected texts would hold only
    // on a machine set to UTC.
    const test::ScopedTimeZone utc("UTC");
    // 2023-11-14 22:13:20 UTC and 2024-02-29 23:59:59 UTC.
    constexpr std::uint32_t kRecordTime = 1700000000;
    constexpr std::uint32_t kPowerWentOff = 1709251199;
    // p1 holds a valid time here too, but for a power-on event the column must stay with the time
    // of the record.
    EXPECT_EQ(EventJournalTimeText({kRecordTime, kEventPowerOn, kPowerWentOff, 0}),
              "2023.11.14 22:13:20");
    // The same words with the power-off code show p1 instead: the moment the power went, not the
    // time of the record.
    EXPECT_EQ(EventJournalTimeText({kRecordTime, kEventPowerOff, kPowerWentOff, 0}),
              "2024.02.29 23:59:59");
    EXPECT_EQ(EventJournalTimeText({0, kEventPowerOn, 0, 0}), "1970.01.01 00:00:00");
    // The largest word has to be read as unsigned. As a signed 32-bit time it would be -1, a
    // moment in 1969.
    EXPECT_EQ(EventJournalTimeText({0xFFFFFFFF, kEventPowerOn, 0, 0}), "2106.02.07 06:28:15");
}

TEST(EventJournalTimeTest, TimeColumnFollowsTheLocalZone) {
    // POSIX zone strings count westwards, so "-3" stands for three hours ahead of UTC. The name in
    // angle brackets is only a label.
    const test::ScopedTimeZone moscow("<+03>-3");
    // 23:59:59 UTC on 29 February plus three hours crosses both the day and the month.
    EXPECT_EQ(EventJournalTimeText({1709251199, kEventPowerOn, 0, 0}), "2024.03.01 02:59:59");
}

}  // namespace
}  // namespace kavrim
