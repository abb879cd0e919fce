// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sensor/ModuleKinds.h"

#include <algorithm>
#include <array>

#include "core/base/NumberText.h"
#include "core/sensors/Units.h"

namespace kavrim::sim {
namespace {

using P = SensorParameter;
using Default = std::pair<SensorParameter, std::string_view>;

// Describes the kinds of sensor module in fixed tables and decides from them what a module answers
// and which values it takes. KindOf finds the entry for a type, and Answers joins that entry's
// parameters with this common list. AcceptsValue looks at the parameter alone, so whether the kind
// has it at all must be asked of Answers. The entries hold only spans, so the arrays they point to
// have to live as long as the program.
constexpr std::array kCommon = {P::KS, P::CA, P::UT, P::DT, P::DV, P::C1, P::C2};

constexpr std::array kPlain = {P::V1, P::V2};
constexpr std::array kOptical = {P::V1, P::V2, P::LE};
constexpr std::array kElchem = {P::V1, P::V2, P::ST, P::AV, P::RG, P::RL, P::BS,
                                P::SB, P::IZ, P::RS, P::MD, P::FS, P::U0, P::KK,
                                P::UL, P::K0, P::K1, P::K2, P::K3, P::K4};
constexpr std::array kOksik = {P::V1, P::V2, P::ST, P::AV, P::RG,
                               P::K0, P::K1, P::K2, P::K3, P::K4};
constexpr std::array kSemi = {P::S1, P::S2, P::ST, P::SH, P::TH, P::RP, P::PV, P::RH, P::PW, P::WH,
                              P::TG, P::A1, P::KT, P::T0, P::H0, P::MG, P::MP, P::PI, P::R0, P::LP};
constexpr std::array kTcatBrdg = {P::V1, P::V2, P::WH, P::BB, P::RG, P::BR, P::DZ, P::DC};
constexpr std::array kTcatPwr = {P::S1, P::S2, P::TH, P::RH, P::DW, P::WH, P::TG, P::KT,
                                 P::MG, P::MP, P::CP, P::PI, P::R0, P::LP, P::LS};

// The sizes of the default tables are written out, so they change with the list: one entry too
// many does not compile, while one too few leaves a value-initialized pair with an empty text at
// the end.
constexpr std::array<Default, 1> kOpticalDefaults = {{{P::LE, "4.4"}}};
constexpr std::array<Default, 17> kElchemDefaults = {{
    {P::AV, "1"},
    {P::RG, "3"},
    {P::RL, "1"},
    {P::BS, "0"},
    {P::SB, "1"},
    {P::IZ, "1"},
    {P::RS, "0"},
    {P::MD, "3"},
    {P::FS, "0"},
    {P::U0, "2930"},
    {P::KK, "8.011"},
    {P::UL, "1560"},
    {P::K0, "1"},
    {P::K1, "0"},
    {P::K2, "0"},
    {P::K3, "0"},
    {P::K4, "0"},
}};
constexpr std::array<Default, 7> kOksikDefaults = {{
    {P::AV, "1"},
    {P::RG, "1"},
    {P::K0, "1"},
    {P::K1, "0"},
    {P::K2, "0"},
    {P::K3, "0"},
    {P::K4, "0"},
}};
// S1 and S2 have no default, nor do ST, SH, TH, RP, PV, RH and PW, which SensorModule::Measure
// computes. The LP text "3,0,5,19" logs quantities 3 and 5 every 20 ms: 0 leaves a place unused
// and the period is the code plus 1.
constexpr std::array<Default, 11> kSemiDefaults = {{
    {P::WH, "2"},
    {P::TG, "400"},
    {P::A1, "0.01"},
    {P::KT, "0.0028"},
    {P::T0, "20"},
    {P::H0, "60"},
    {P::MG, "550"},
    {P::MP, "7600"},
    {P::PI, "100,50,0"},
    {P::R0, "50000"},
    {P::LP, "3,0,5,19"},
}};
// BB is added to the signal of this kind, so its 0 leaves the module's drift uncorrected at first.
constexpr std::array<Default, 6> kTcatBrdgDefaults = {{
    {P::WH, "2"},
    {P::BB, "0"},
    {P::RG, "1"},
    {P::BR, "16"},
    {P::DZ, "1"},
    {P::DC, "1"},
}};
// R0 holds two values because this kind has two heater elements; HeaterResistance picks one by its
// index.
constexpr std::array<Default, 10> kTcatPwrDefaults = {{
    {P::WH, "2"},
    {P::TG, "450"},
    {P::KT, "0.0034"},
    {P::MG, "550"},
    {P::MP, "24000"},
    {P::CP, "100,10000,200,1"},
    {P::PI, "10,200,0"},
    {P::R0, "3.00,3.10"},
    {P::LP, "2,0,6,9"},
    {P::LS, "0,0"},
}};

// Stands in for each type without an entry of its own, so the `type` of a kind can be Other
// although another type was asked for.
const ModuleKind kPlainKind{SensorType::Other, kPlain, false, false, 1, false, {}};
const std::array<ModuleKind, 7> kKinds = {{
    {SensorType::OptoDyn, kOptical, false, false, 1, false, kOpticalDefaults},
    {SensorType::OptoMIP, kOptical, false, false, 1, false, kOpticalDefaults},
    {SensorType::MIPEX, kOptical, false, false, 1, false, kOpticalDefaults},
    {SensorType::Elchem, kElchem, false, false, 1, false, kElchemDefaults},
    {SensorType::Oksik, kOksik, false, false, 1, false, kOksikDefaults},
    {SensorType::Semi, kSemi, true, true, 1, true, kSemiDefaults},
    {SensorType::TcatBrdg, kTcatBrdg, false, true, 1, false, kTcatBrdgDefaults},
}};
// Kept apart from kKinds, so KindOf has to test for it before searching the table. It is the one
// kind with two heater values.
const ModuleKind kTcatPwrKind{SensorType::TcatPWR, kTcatPwr, true, true, 2, true, kTcatPwrDefaults};

// Both bounds are allowed; a text that does not parse as an integer is refused like one out of
// range.
bool IntegerIn(std::string_view text, std::int64_t min, std::int64_t max) {
    const std::optional<std::int64_t> value = ParseInteger(text);
    return value && *value >= min && *value <= max;
}

bool OneOf(std::string_view text, std::initializer_list<std::int64_t> allowed) {
    const std::optional<std::int64_t> value = ParseInteger(text);
    return value && std::find(allowed.begin(), allowed.end(), *value) != allowed.end();
}

}  // namespace

// The result refers to a static entry, so a caller may keep a pointer to it.
const ModuleKind& KindOf(SensorType type) {
    if (type == SensorType::TcatPWR) {
        return kTcatPwrKind;
    }
    for (const ModuleKind& kind : kKinds) {
        if (kind.type == type) {
            return kind;
        }
    }
    return kPlainKind;
}

bool Answers(const ModuleKind& kind, SensorParameter parameter) {
    return std::find(kCommon.begin(), kCommon.end(), parameter) != kCommon.end() ||
           std::find(kind.parameters.begin(), kind.parameters.end(), parameter) !=
               kind.parameters.end();
}

// Judges one value of a write at a time; `index` matters only for LP, whose fourth value has a
// wider range than the first three.
bool AcceptsValue(SensorParameter parameter, std::size_t index, std::string_view value) {
    switch (parameter) {
        case P::AV:
        case P::SB:
        case P::RS:
        case P::FS:
            return IntegerIn(value, 0, 1);
        case P::RG:
            return IntegerIn(value, 1, 8);
        case P::RL:
            return IntegerIn(value, 0, 3);
        case P::BS:
            return IntegerIn(value, 0, 13);
        case P::IZ:
            return IntegerIn(value, 0, 2);
        case P::MD:
            // A list instead of a range, since 4 and 5 are refused between accepted values.
            return OneOf(value, {0, 1, 2, 3, 6, 7});
        case P::WH:
            return IntegerIn(value, 0, 2);
        case P::BR:
            return OneOf(value, {12, 14, 15, 16});
        case P::LS:
            return IntegerIn(value, 0, 1);
        case P::LP:
            // Three logged quantities 0..6, then the period code (milliseconds minus 1).
            return index < 3 ? IntegerIn(value, 0, 6) : IntegerIn(value, 0, 65535);
        case P::CA:
            // A comma separates the values of a group, so it cannot be part of one.
            return !value.empty() && value.size() <= 16 && value.find(',') == std::string::npos;
        case P::UT:
            for (int unit = 0; unit < kUnitCount; ++unit) {
                // The text has to match a unit's identifier exactly; the unit's number is not
                // accepted in its place unless that is its identifier.
                if (value == UnitIdentifier(unit)) {
                    return true;
                }
            }
            return false;
        default:
            // The remaining parameters take whatever parses as a number, with no range applied
            // here.
            return ParseDouble(value).has_value();
    }
}

}  // namespace kavrim::sim
