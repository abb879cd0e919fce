// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceParameterCatalogue.h"

#include <array>

#include "core/device/TimeZones.h"

namespace kavrim {
namespace {

using G = DeviceGroup;
using R = DeviceReadRule;
using Row = DeviceCatalogueRow;

// Lists used with kZeroOrOther need the option for 0 first and the one for other values second,
// because that rule picks by position and not by the value member.
constexpr std::array<DeviceOption, 2> kLanguages{{{"русский", 0}, {"английский", 1}}};
constexpr std::array<DeviceOption, 2> kThemes{{{"светлая", 0}, {"темная", 1}}};
// Same values as kOnOffNeuter; only the word endings differ, to agree with feminine labels such as
// "Автокалибровка".
constexpr std::array<DeviceOption, 2> kOnOffFeminine{{{"отключена", 0}, {"включена", 1}}};
constexpr std::array<DeviceOption, 2> kOnOffNeuter{{{"отключено", 0}, {"включено", 1}}};
constexpr std::array<DeviceOption, 2> kPermission{{{"запрещен", 0}, {"разрешен", 1}}};
// Key and value differ here: key 3 stands for 10 seconds. The profile holds the value, so
// inserting an item shifts the keys but leaves stored profiles valid.
constexpr std::array<DeviceOption, 9> kPollingPeriods{{
    {"1", 1},
    {"2", 2},
    {"5", 5},
    {"10", 10},
    {"15", 15},
    {"20", 20},
    {"30", 30},
    {"45", 45},
    {"60", 60},
}};
constexpr std::array<DeviceOption, 4> kStoragePeriods{
    {{"15", 15}, {"30", 30}, {"45", 45}, {"60", 60}}};
// Read with kListedOrLast, so the last item also stands for unknown values. An item added after it
// would take over that role.
constexpr std::array<DeviceOption, 3> kVibration{{
    {"отключена", 0},
    {"при нормальном заряде", 1},
    {"включена всегда", 2},
}};
// These texts serve the drop-down and the profile column. The detector column uses kUnsigned,
// which does not look at the list, so the text for 0 is repeated as zeroText in kRows and both
// must be changed together.
constexpr std::array<DeviceOption, 7> kSleepDelays{{
    {"никогда", 0},
    {"1", 1},
    {"2", 2},
    {"5", 5},
    {"10", 10},
    {"20", 20},
    {"30", 30},
}};
constexpr std::array<DeviceOption, 32> kBrightnessSteps{{
    {"0", 0},   {"1", 1},   {"2", 2},   {"3", 3},   {"4", 4},   {"5", 5},   {"6", 6},   {"7", 7},
    {"8", 8},   {"9", 9},   {"10", 10}, {"11", 11}, {"12", 12}, {"13", 13}, {"14", 14}, {"15", 15},
    {"16", 16}, {"17", 17}, {"18", 18}, {"19", 19}, {"20", 20}, {"21", 21}, {"22", 22}, {"23", 23},
    {"24", 24}, {"25", 25}, {"26", 26}, {"27", 27}, {"28", 28}, {"29", 29}, {"30", 30}, {"31", 31},
}};
constexpr std::array<DeviceOption, 2> kCommModes{{{"WiFi", 0}, {"bluetooth", 1}}};
// Minutes on the screen, seconds in the profile.
constexpr std::array<DeviceOption, 5> kLinkTimeouts{{
    {"нет", 0},
    {"5", 300},
    {"15", 900},
    {"30", 1800},
    {"60", 3600},
}};
constexpr std::array<DeviceOption, 8> kPowerSteps{{
    {"0", 0},
    {"1", 1},
    {"2", 2},
    {"3", 3},
    {"4", 4},
    {"5", 5},
    {"6", 6},
    {"7", 7},
}};
constexpr std::array<DeviceOption, 3> kQosLevels{{{"0", 0}, {"1", 1}, {"2", 2}}};
// Read with kListedOrFirst: a mode outside the list, such as 5, is shown as the first item.
constexpr std::array<DeviceOption, 3> kLoRaModes{{
    {"отключено", 0},
    {"передача показаний", 1},
    {"передача показаний и прием оповещений", 2},
}};
// Minutes in the text, seconds in the value. The row's divisor of 60 must match this ratio, so
// that 900 read from the detector shows 15 as the list does.
constexpr std::array<DeviceOption, 6> kTransmissionPeriods{{
    {"1", 60},
    {"5", 300},
    {"15", 900},
    {"30", 1800},
    {"45", 2700},
    {"60", 3600},
}};
// The value is one above the number in the text, since 0 is taken by ADR. NumberText computes the
// same names without the list: 3 gives DR2.
constexpr std::array<DeviceOption, 8> kDataRates{{
    {"ADR", 0},
    {"DR0", 1},
    {"DR1", 2},
    {"DR2", 3},
    {"DR3", 4},
    {"DR4", 5},
    {"DR5", 6},
    {"DR6", 7},
}};
// With kListedOrLast, a region value of 10 or more is shown as the last item, so the order of the
// final entry matters.
constexpr std::array<DeviceOption, 10> kRegions{{
    {"AS923", 0},
    {"AU915", 1},
    {"CN470", 2},
    {"CN779", 3},
    {"EU433", 4},
    {"EU868", 5},
    {"KR920", 6},
    {"IN865", 7},
    {"US915", 8},
    {"RU864", 9},
}};
constexpr std::array<DeviceOption, 2> kActivations{{{"OTAA", 0}, {"ABP", 1}}};

// Starting point of the other builders. The initializer is positional and must follow the member
// order of DeviceCatalogueRow; a member inserted in the middle shifts the values after it. The
// divisor starts at 1, which leaves numbers undivided.
constexpr Row Blank(std::string_view label, DeviceRowKind kind, G group, DeviceEditor editor,
                    R readRule) {
    return {label, kind, group, {}, 0, editor, 0, 0, {}, {}, readRule, 1, {}, false, false, false};
}

constexpr Row Group(std::string_view label, G group) {
    return Blank(label, DeviceRowKind::kGroup, group, DeviceEditor::kCheck, R::kNone);
}

// The row keeps only a view of the options, so they must be arrays of static lifetime like those
// above. outsideKeyValue stays empty, which makes a key outside the list give the parameter's
// default.
constexpr Row DropDown(std::string_view label, G group, std::string_view key,
                       std::span<const DeviceOption> options, R readRule) {
    Row row = Blank(label, DeviceRowKind::kNumber, group, DeviceEditor::kDropDown, readRule);
    row.key = key;
    row.options = options;
    return row;
}

// A drop-down of numbers shown as "%u" of value / divisor when read, zeroText for 0 or less.
constexpr Row NumberList(std::string_view label, G group, std::string_view key,
                         std::span<const DeviceOption> options, std::int32_t divisor = 1,
                         std::string_view zeroText = {}) {
    // The divisor and zeroText affect only the text made by NumberText. EditDeviceOption stores
    // the option's value undivided: choosing "5" in the link timeout list stores 300.
    Row row = DropDown(label, group, key, options, R::kUnsigned);
    row.readDivisor = divisor;
    row.zeroText = zeroText;
    return row;
}

// Rows with the same key share one profile number and differ in the bit: the Sound rows use bits 0
// to 3. The option values 0 and 1 match what an isolated bit can be.
constexpr Row Bit(std::string_view label, G group, std::string_view key, int bit) {
    Row row = DropDown(label, group, key, kOnOffNeuter, R::kBit);
    row.kind = DeviceRowKind::kBit;
    row.bit = bit;
    return row;
}

// The maximum comes before the minimum. Both are std::size_t, so swapped arguments would compile
// unnoticed.
constexpr Row TextEdit(std::string_view label, G group, std::string_view key, std::size_t maxChars,
                       std::size_t minChars, R readRule = R::kText) {
    Row row = Blank(label, DeviceRowKind::kText, group, DeviceEditor::kText, readRule);
    row.key = key;
    row.maxChars = maxChars;
    row.minChars = minChars;
    return row;
}

// Works on a copy, so it can wrap any builder. The flag changes only the shown text; the profile
// keeps the plain value.
constexpr Row Masked(Row row) {
    row.masked = true;
    return row;
}

// The limit counts digits, not bytes: 16 digits are the 8 bytes that kHexBytes prints with two
// digits each.
constexpr Row HexEdit(std::string_view label, G group, std::string_view key, std::size_t maxDigits,
                      R readRule) {
    Row row = TextEdit(label, group, key, maxDigits, 1, readRule);
    row.hex = true;
    return row;
}

constexpr Row PortEdit(std::string_view label, G group, std::string_view key) {
    Row row = Blank(label, DeviceRowKind::kNumber, group, DeviceEditor::kDigits, R::kUnsigned);
    row.key = key;
    // Five characters fit the highest port number, 65535.
    row.maxChars = 5;
    return row;
}

// Has no profile key: the value is kept in DeviceIdentification and is handled by row kind before
// a parameter lookup takes place.
constexpr Row SerialNumber() {
    Row row = Blank("Серийный номер", DeviceRowKind::kSerialNumber, G::kCommons,
                    DeviceEditor::kDigits, R::kSerialNumber);
    row.maxChars = 8;
    return row;
}

constexpr Row ChannelMask() {
    Row row = Blank("Маска каналов (MSB)", DeviceRowKind::kChannelMask, G::kChannels,
                    DeviceEditor::kText, R::kChannelMask);
    row.key = "SensorsMask";
    // Equal to kMaxTypedMaskChannels. A larger limit here would let the user type masks that
    // ParseChannelMask turns down, which gives the default mask.
    row.maxChars = 7;
    return row;
}

constexpr Row TimeZone() {
    Row row = DropDown("Часовой пояс", G::kCommons, "Timezone", kTimeZoneOptions, R::kTimeZone);
    // Overrides the parameter's default for a key outside the list, such as -1.
    row.outsideKeyValue = 0;
    return row;
}

constexpr Row AsBoolean(Row row) {
    row.writeAsBoolean = true;
    return row;
}

// The position in this array is the row number: row 0 is the first group title, row 6 the title of
// the channel group and row 7 the channel mask. Inserting a row renumbers those after it.
// kDeviceCatalogueRowCount must be changed along with the list: too many rows do not compile, but
// too few do and leave blank rows at the end.
constexpr std::array<Row, kDeviceCatalogueRowCount> kRows{{
    Group("Параметры прибора", G::kCommons),
    SerialNumber(),
    Blank("Дата поверки", DeviceRowKind::kVerificationDate, G::kCommons, DeviceEditor::kDate,
          R::kVerificationDate),
    TimeZone(),
    DropDown("Язык интерфейса", G::kCommons, "Language", kLanguages, R::kZeroOrOther),
    DropDown("Тема оформления", G::kCommons, "Theme", kThemes, R::kZeroOrOther),

    Group("Параметры опроса каналов", G::kChannels),
    ChannelMask(),
    AsBoolean(DropDown("Автокалибровка", G::kChannels, "Autoc", kOnOffFeminine, R::kZeroOrOther)),
    NumberList("Период опроса (сек)", G::kChannels, "MePeriod", kPollingPeriods),
    NumberList("Период сохранения (сек)", G::kChannels, "StorePeriod", kStoragePeriods),

    Group("Сигнализация", G::kSound),
    Bit("Превышение порога 1", G::kSound, "Sound", 0),
    Bit("Превышение порога 2", G::kSound, "Sound", 1),
    Bit("Неисправности", G::kSound, "Sound", 2),
    Bit("Низкий заряд батареи", G::kSound, "Sound", 3),
    Bit("Контроль температуры", G::kSound, "Environment", 0),
    Bit("Контроль влажности", G::kSound, "Environment", 1),
    Bit("Контроль давления", G::kSound, "Environment", 2),
    DropDown("Вибрация", G::kSound, "Vibro", kVibration, R::kListedOrLast),
    DropDown("Сброс по нажатию", G::kSound, "SignalsCancel", kPermission, R::kZeroOrOther),

    Group("Индикатор", G::kScreen),
    NumberList("Переход в сон (мин)", G::kScreen, "Sleep", kSleepDelays, 1, "никогда"),
    NumberList("Яркость", G::kScreen, "Brightness", kBrightnessSteps),
    DropDown("Автоматическая регулировка", G::kScreen, "ScreenAuto", kOnOffFeminine,
             R::kZeroOrOther),
    NumberList("Яркость при низком заряде", G::kScreen, "LopoBrightness", kBrightnessSteps),

    Group("ГНСС", G::kGnss),
    DropDown("Прием координат и времени", G::kGnss, "GnssEnable", kOnOffNeuter, R::kZeroOrOther),
    DropDown("Коррекция часов прибора", G::kGnss, "GnssTc", kOnOffNeuter, R::kZeroOrOther),

    Group("Связь", G::kModbus),
    DropDown("Режим коммуникации", G::kModbus, "CommMode", kCommModes, R::kZeroOrOther),
    TextEdit("Имя прибора", G::kModbus, "CommName", 15, 1),
    NumberList("Таймаут связи (мин)", G::kModbus, "CommTimeout", kLinkTimeouts, 60, "нет"),
    NumberList("Мощность передачи", G::kModbus, "RfPower", kPowerSteps),

    Group("Настройки WiFi", G::kWiFi),
    TextEdit("SSID точки доступа", G::kWiFi, "WiFiSsid", 31, 1),
    Masked(TextEdit("Пароль точки доступа", G::kWiFi, "WiFiPass", 31, 8)),

    Group("Настройки IP (вх. соединения)", G::kIp),
    TextEdit("IP адрес прибора", G::kIp, "DeviceIp", 15, 1),
    PortEdit("Порт прибора", G::kIp, "DevicePort"),

    Group("Передача показаний", G::kMqtt),
    TextEdit("Адрес MQTT брокера", G::kMqtt, "MqttIp", 15, 1),
    PortEdit("Порт MQTT брокера", G::kMqtt, "MqttPort"),
    TextEdit("Имя пользователя", G::kMqtt, "MqttUser", 31, 1),
    Masked(TextEdit("Пароль", G::kMqtt, "MqttPassword", 31, 1)),
    TextEdit("Корневой топик", G::kMqtt, "MqttTopic", 31, 1),
    NumberList("QoS", G::kMqtt, "MqttQos", kQosLevels),

    Group("Настройки LoRaWAN", G::kLoRa),
    DropDown("Режим работы", G::kLoRa, "LoRaMode", kLoRaModes, R::kListedOrFirst),
    NumberList("Период передачи (мин)", G::kLoRa, "LoRaTxPeriod", kTransmissionPeriods, 60),
    DropDown("Скорость передачи", G::kLoRa, "LoRaDataRate", kDataRates, R::kDataRate),
    DropDown("Регион", G::kLoRa, "LoRaRegion", kRegions, R::kListedOrLast),
    DropDown("Тип активации", G::kLoRa, "LoRaActivation", kActivations, R::kZeroOrOther),
    HexEdit("DevAddr", G::kLoRa, "LoRaDevAddr", 8, R::kHex32),
    HexEdit("JoinEUI", G::kLoRa, "LoRaJoinEUI", 16, R::kHexBytes),
    Masked(HexEdit("Application Key", G::kLoRa, "LoRaAppKey", 32, R::kHexBytes)),
    Masked(HexEdit("Network Key", G::kLoRa, "LoRaNwkKey", 32, R::kHexBytes)),
}};

}  // namespace

std::span<const DeviceCatalogueRow> DeviceCatalogue() {
    return kRows;
}

// The pointer refers to the constant table, so it stays valid for the whole run and the caller
// must not free it. The sign is checked before the cast, which would turn -1 into a huge index.
const DeviceCatalogueRow* DeviceCatalogueRowAt(int row) {
    if (row < 0 || row >= kDeviceCatalogueRowCount) {
        return nullptr;
    }
    return &kRows[static_cast<std::size_t>(row)];
}

int DeviceGroupRow(DeviceGroup group) {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // Parameter rows carry the same group as their title, so the kind must be tested as well.
        // For kChannels the search stops at row 6.
        if (kRows[i].kind == DeviceRowKind::kGroup && kRows[i].group == group) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace kavrim
