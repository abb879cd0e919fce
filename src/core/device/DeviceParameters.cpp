// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceParameters.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/base/DefaultsFile.h"
#include "core/device/TextCharacters.h"

namespace kavrim {
namespace {

using P = DeviceProfile;

// Held as 64-bit values because LoadNumber compares the stored number before narrowing it:
// 4294967296 is seen as too large instead of wrapping to 0.
constexpr std::int64_t kMinInt32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

// Rules built by OneOf keep a span over this array, not a copy, so it must live as long as the
// parameter table.
constexpr std::array<std::int32_t, 9> kPollingPeriods{1, 2, 5, 10, 15, 20, 30, 45, 60};
constexpr std::array<std::int32_t, 4> kStoragePeriods{15, 30, 45, 60};

// Both ends are accepted. The empty list switches the list check in LoadNumber off. The
// replacement may differ from the parameter's default, as it does for Timezone (default 10800,
// replacement 0).
constexpr NumberLoadRule Within(std::int64_t min, std::int64_t max, std::int32_t replacement) {
    return {min, max, {}, replacement};
}

// The limits span the whole 32-bit range, so the list alone decides which 32-bit numbers pass.
constexpr NumberLoadRule OneOf(std::span<const std::int32_t> allowed, std::int32_t replacement) {
    return {kMinInt32, kMaxInt32, allowed, replacement};
}

// The null text member is what makes IsText() false and sends callers to the number side. The
// initializers are positional and must follow the member order of DeviceParameter.
constexpr DeviceParameter Number(std::string_view key, std::int32_t P::*member,
                                 std::int32_t fallback, NumberLoadRule rule) {
    return {key, member, nullptr, fallback, {}, rule, {}, false};
}

// Any stored number is kept.
constexpr DeviceParameter Kept(std::string_view key, std::int32_t P::*member,
                               std::int32_t fallback) {
    // Only a number that does not fit 32 bits is replaced: 3000000000 gives the fallback.
    return Number(key, member, fallback, Within(kMinInt32, kMaxInt32, fallback));
}

constexpr DeviceParameter Text(std::string_view key, std::string P::*member,
                               std::string_view fallback, TextLoadRule rule) {
    return {key, nullptr, member, 0, fallback, {}, rule, false};
}

// The text default stays empty here because TextDefault does not use it for a secret parameter.
constexpr DeviceParameter Secret(std::string_view key, std::string P::*member, TextLoadRule rule) {
    return {key, nullptr, member, 0, {}, {}, rule, true};
}

// The DeviceProfile constructor sets members only through these rows, so a number member without a
// row would stay uninitialized. The array size must equal the number of rows: with too few, the
// remaining entries would have two null member pointers, and the constructor would write through
// one of them.
constexpr std::array<DeviceParameter, 40> kParameters{{
    Number("SensorsMask", &P::sensorsMask, 31, Within(0, 127, 31)),
    Number("Timezone", &P::timezone, 10800, Within(-43200, 50400, 0)),
    Number("Language", &P::language, 0, Within(0, 1, 0)),
    Number("Theme", &P::theme, 1, Within(0, 1, 1)),
    Kept("Autoc", &P::autoc, 1),
    Number("MePeriod", &P::mePeriod, 5, OneOf(kPollingPeriods, 5)),
    Number("StorePeriod", &P::storePeriod, 30, OneOf(kStoragePeriods, 30)),
    Kept("Sound", &P::sound, 15),
    Number("Vibro", &P::vibro, 2, Within(0, 2, 2)),
    Kept("SignalsCancel", &P::signalsCancel, 1),
    Kept("Environment", &P::environment, 7),
    Number("Sleep", &P::sleep, 5, Within(0, 30, 5)),
    Number("Brightness", &P::brightness, 31, Within(0, 31, 31)),
    Kept("ScreenAuto", &P::screenAuto, 1),
    // The detector's own reset value at low battery is full brightness, not the default.
    Number("LopoBrightness", &P::lopoBrightness, 3, Within(0, 31, 31)),
    Kept("GnssEnable", &P::gnssEnable, 0),
    Kept("GnssTc", &P::gnssTc, 1),
    Number("CommMode", &P::commMode, 0, Within(0, 1, 0)),
    Text("CommName", &P::commName, "kavrimdev", {1, 15, false}),
    Number("CommTimeout", &P::commTimeout, 3600, Within(0, 3600, 3600)),
    Number("RfPower", &P::rfPower, 5, Within(0, 7, 5)),
    Text("WiFiSsid", &P::wiFiSsid, "kavrimap", {1, 31, false}),
    Secret("WiFiPass", &P::wiFiPass, {8, 31, false}),
    Text("DeviceIp", &P::deviceIp, "192.168.4.100", {1, 15, false}),
    Number("DevicePort", &P::devicePort, 502, Within(1, 65535, 502)),
    Text("MqttUser", &P::mqttUser, "kavrimuser", {0, 31, false}),
    Secret("MqttPassword", &P::mqttPassword, {0, 31, false}),
    Text("MqttIp", &P::mqttIp, "192.168.4.1", {1, 15, false}),
    Number("MqttPort", &P::mqttPort, 1883, Within(1, 65535, 1883)),
    Number("MqttQos", &P::mqttQos, 0, Within(0, 2, 0)),
    Text("MqttTopic", &P::mqttTopic, "kavrimdata", {1, 31, false}),
    Number("LoRaMode", &P::loRaMode, 0, Within(0, 2, 0)),
    Number("LoRaRegion", &P::loRaRegion, 9, Within(0, 9, 9)),
    Number("LoRaActivation", &P::loRaActivation, 1, Within(0, 1, 1)),
    Text("LoRaDevAddr", &P::loRaDevAddr, "00000001", {1, 8, true}),
    Text("LoRaJoinEUI", &P::loRaJoinEui, "2B5E807F99BC1A39", {1, 16, true}),
    Secret("LoRaAppKey", &P::loRaAppKey, {1, 32, true}),
    Secret("LoRaNwkKey", &P::loRaNwkKey, {1, 32, true}),
    Number("LoRaTxPeriod", &P::loRaTxPeriod, 900, Within(0, kMaxInt32, 900)),
    Number("LoRaDataRate", &P::loRaDataRate, 1, Within(0, 7, 1)),
}};

// With {1, 8, true}, "1A2B" passes, "1A2G" fails on its last digit and an empty text fails on its
// length.
bool Accepts(const TextLoadRule& rule, std::string_view text) {
    const std::size_t length = CharacterCount(text);
    if (length < rule.minChars || length > rule.maxChars) {
        return false;
    }
    // The digit check is true for an empty text, so only minChars can reject one.
    return !rule.hex || std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

}  // namespace

std::span<const DeviceParameter> DeviceParameters() {
    return kParameters;
}

const DeviceParameter* FindDeviceParameter(std::string_view key) {
    // The match is exact, case included: "Timezone" is found, "timezone" is not. The returned
    // pointer refers to the static table and stays valid.
    const auto it = std::find_if(kParameters.begin(), kParameters.end(),
                                 [key](const DeviceParameter& p) { return p.key == key; });
    return it == kParameters.end() ? nullptr : &*it;
}

std::string TextDefault(const DeviceParameter& parameter) {
    if (parameter.secret) {
        return Defaults().ReadString(kDeviceDefaultsSection, parameter.key, "");
    }
    return std::string(parameter.textDefault);
}

std::int32_t LoadNumber(const DeviceParameter& parameter, std::int64_t stored) {
    const NumberLoadRule& rule = parameter.numberRule;
    // An empty list means no list restriction. Without that test every rule made by Within would
    // reject every number.
    const bool listed = rule.allowed.empty() || std::find(rule.allowed.begin(), rule.allowed.end(),
                                                          stored) != rule.allowed.end();
    // A stored MePeriod of 7 is within the limits but not listed, so it becomes 5; a Timezone of
    // 60000 is above 50400 and becomes 0.
    if (stored < rule.min || stored > rule.max || !listed) {
        return rule.replacement;
    }
    // The narrowing loses nothing, as the limits of every rule in the table lie within 32 bits.
    return static_cast<std::int32_t>(stored);
}

std::string LoadText(const DeviceParameter& parameter, std::string_view stored) {
    // A rejected text is replaced whole, never cut to fit: a LoRaDevAddr of nine digits becomes
    // "00000001".
    return Accepts(parameter.textRule, stored) ? std::string(stored) : TextDefault(parameter);
}

}  // namespace kavrim
