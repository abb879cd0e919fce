// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorParameters.h"

#include <array>

namespace kavrim {
namespace {

using P = SensorParameter;
constexpr auto kNone = SensorWriteVerb::kNone;
constexpr auto kWc = SensorWriteVerb::kWrite;
constexpr auto kCs = SensorWriteVerb::kCalibrate;

// parameter, code, readable, error answer, read values, write verb, write values
constexpr std::array<SensorParameterInfo, kSensorParameterCount> kSensorParameters = {{
    {P::DT, "DT", true, true, 1, kNone, 0},  {P::DV, "DV", true, false, 1, kNone, 0},
    {P::ST, "ST", true, true, 1, kNone, 0},  {P::TH, "TH", true, true, 1, kNone, 0},
    {P::RP, "RP", true, true, 1, kNone, 0},  {P::PV, "PV", true, false, 3, kNone, 0},
    {P::RH, "RH", true, true, 1, kNone, 0},  {P::PW, "PW", true, false, 1, kNone, 0},
    {P::SH, "SH", true, true, 1, kNone, 0},  {P::DW, "DW", true, true, 3, kNone, 0},
    {P::C1, "C1", true, false, 1, kCs, 1},   {P::C2, "C2", true, false, 1, kCs, 1},
    {P::V1, "V1", true, false, 1, kWc, 1},   {P::V2, "V2", true, false, 1, kWc, 1},
    {P::S1, "S1", true, false, 1, kWc, 1},   {P::S2, "S2", true, false, 1, kWc, 1},
    {P::R0, "R0", true, false, 1, kCs, 1},   {P::BB, "BB", true, false, 1, kCs, 1},
    {P::CA, "CA", true, false, 1, kWc, 1},   {P::UT, "UT", true, false, 1, kWc, 1},
    {P::KS, "KS", true, false, 1, kNone, 0}, {P::LE, "LE", true, false, 1, kWc, 1},
    {P::AV, "AV", true, false, 1, kWc, 1},   {P::RG, "RG", true, false, 1, kWc, 1},
    {P::RL, "RL", true, false, 1, kWc, 1},   {P::BS, "BS", true, false, 1, kWc, 1},
    {P::SB, "SB", true, false, 1, kWc, 1},   {P::IZ, "IZ", true, false, 1, kWc, 1},
    {P::RS, "RS", true, false, 1, kWc, 1},   {P::MD, "MD", true, false, 1, kWc, 1},
    {P::FS, "FS", true, false, 1, kWc, 1},   {P::U0, "U0", true, false, 1, kWc, 1},
    {P::KK, "KK", true, false, 1, kWc, 1},   {P::UL, "UL", true, false, 1, kWc, 1},
    {P::K0, "K0", true, false, 1, kWc, 1},   {P::K1, "K1", true, false, 1, kWc, 1},
    {P::K2, "K2", true, false, 1, kWc, 1},   {P::K3, "K3", true, false, 1, kWc, 1},
    {P::K4, "K4", true, false, 1, kWc, 1},   {P::WH, "WH", true, false, 1, kWc, 1},
    {P::BR, "BR", true, false, 1, kWc, 1},   {P::DZ, "DZ", true, false, 1, kWc, 1},
    {P::DC, "DC", true, false, 1, kWc, 1},   {P::TG, "TG", true, false, 1, kWc, 1},
    {P::A1, "A1", true, false, 1, kWc, 1},   {P::KT, "KT", true, false, 1, kWc, 1},
    {P::T0, "T0", true, false, 1, kWc, 1},   {P::H0, "H0", true, false, 1, kWc, 1},
    {P::MG, "MG", true, false, 1, kWc, 1},   {P::MP, "MP", true, false, 1, kWc, 1},
    {P::PI, "PI", true, false, 3, kWc, 3},   {P::CP, "CP", true, false, 4, kWc, 4},
    {P::LP, "LP", true, false, 4, kWc, 4},   {P::LS, "LS", false, false, 0, kWc, 2},
}};

// Tests that row i describes the enumerator whose value is i. InfoOf indexes the table by the
// enumerator without comparing, so one swapped pair of rows would make both parameters use each
// other's code and write verb.
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < kSensorParameters.size(); ++i) {
        if (static_cast<std::size_t>(kSensorParameters[i].parameter) != i) {
            return false;
        }
    }
    return true;
}
// Runs while compiling. One row too few also fails here: the last element would be zero-filled,
// and its parameter 0 (DT) is not its index 53. An enumerator appended after LS needs its own row
// and a higher kSensorParameterCount.
static_assert(InEnumOrder(), "kSensorParameters must follow the order of SensorParameter");

}  // namespace

// The span covers the constant table itself, so it stays usable for the whole run, and position i
// in it is the enumerator with value i.
std::span<const SensorParameterInfo> SensorParameters() {
    return kSensorParameters;
}

// Constant-time lookup with no range check: the argument must be a named enumerator. K0, for
// example, has value 34 and takes row 34. The reference stays valid for the whole run.
const SensorParameterInfo& InfoOf(SensorParameter parameter) {
    return kSensorParameters[static_cast<std::size_t>(parameter)];
}

std::optional<SensorParameter> FindSensorParameter(std::string_view code) {
    for (const SensorParameterInfo& info : kSensorParameters) {
        // Compares length and characters, so "dt", "D" and an empty code match no row and end in
        // nullopt. The codes in the table are distinct, so the first match is the only one.
        if (info.code == code) {
            return info.parameter;
        }
    }
    return std::nullopt;
}

std::optional<SensorParameter> CoefficientParameter(int index) {
    // The range test must come before the cast: index 5 would otherwise give WH and index -1 would
    // give UL, both real parameters.
    if (index < 0 || index > 4) {
        return std::nullopt;
    }
    // Relies on K0 to K4 standing next to each other in the enum. Index 3 gives 34 + 3 = 37, which
    // is K3.
    return static_cast<SensorParameter>(static_cast<int>(SensorParameter::K0) + index);
}

}  // namespace kavrim
