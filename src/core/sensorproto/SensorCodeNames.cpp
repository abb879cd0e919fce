// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorCodeNames.h"

#include "core/sensorproto/SensorReadCodes.h"
#include "core/sensorproto/SensorWriteCodes.h"

namespace kavrim {
namespace {

constexpr std::string_view kAllCoefficients = "K";
constexpr std::int32_t kCoefficientsReadCode = 16;
constexpr std::int32_t kCoefficientsWriteCode = 17;
constexpr std::int32_t kSemiconductorTemperatureCalibration = 33;
constexpr std::int32_t kPowerModeTemperatureCalibration = 35;

// "TH2" gives TH with two values; "TH" one. Only TH, RH and R0 have a two-value form.
std::optional<SensorRead> Typed(std::string_view code) {
    std::uint8_t values = 0;
    // The length test keeps two-character codes ending in 2, such as "C2" or "K2", whole.
    if (code.size() == 3 && code.back() == '2') {
        code.remove_suffix(1);
        values = 2;
    }
    const std::optional<SensorParameter> parameter = FindSensorParameter(code);
    if (!parameter) {
        return std::nullopt;
    }
    const SensorParameterInfo& info = InfoOf(*parameter);
    const bool twoValueForm = *parameter == SensorParameter::TH ||
                              *parameter == SensorParameter::RH ||
                              *parameter == SensorParameter::R0;
    // Refuses codes such as "C12", which was cut to C1 above but has no two-value form.
    if (values == 2 && !twoValueForm) {
        return std::nullopt;
    }
    return SensorRead{*parameter, values != 0 ? values : info.readValues, info.errorAnswer};
}

}  // namespace

std::vector<SensorRead> ReadsOfTypedCode(std::string_view code) {
    if (code == kAllCoefficients) {
        const std::span<const SensorRead> reads = ReadsOfReadCode(kCoefficientsReadCode);
        return {reads.begin(), reads.end()};
    }
    const std::optional<SensorRead> read = Typed(code);
    if (!read || !InfoOf(read->parameter).readable) {
        return {};
    }
    return {*read};
}

std::optional<std::int32_t> WriteCodeOfTypedCode(std::string_view code) {
    if (code == kAllCoefficients) {
        return kCoefficientsWriteCode;
    }
    const std::optional<SensorRead> typed = Typed(code);
    if (!typed) {
        return std::nullopt;
    }
    // R0 is settled before the search because its write code depends on the form typed, not on the
    // parameter alone.
    if (typed->parameter == SensorParameter::R0) {
        return typed->values == 2 ? kPowerModeTemperatureCalibration
                                  : kSemiconductorTemperatureCalibration;
    }
    if (typed->values == 2) {
        return std::nullopt;  // TH2 and RH2 are reads only
    }
    // Channel selection and coefficient entries are passed over by kind, so their parameter is not
    // compared; of several matches the lowest write code wins.
    for (std::int32_t writeCode = kFirstSensorWriteCode; writeCode <= kLastSensorWriteCode;
         ++writeCode) {
        const SensorWriteCode* entry = FindSensorWriteCode(writeCode);
        if (entry->kind != SensorWriteKind::kChannelSelection &&
            entry->kind != SensorWriteKind::kCoefficients &&
            entry->write.parameter == typed->parameter) {
            return writeCode;
        }
    }
    return std::nullopt;
}

}  // namespace kavrim
