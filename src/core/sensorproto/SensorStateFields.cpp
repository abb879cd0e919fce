// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorStateFields.h"

#include <algorithm>
#include <array>

namespace kavrim {
namespace {

using P = SensorParameter;
using K = SensorFieldKind;

// Shows a single value as one text and one flag, so that callers handle it like a group. The spans
// point into the value and own nothing, so the state must outlive them.
SensorFieldRef Ref(SensorValue& value) {
    return {std::span<std::string>(&value.text, 1), std::span<bool>(&value.valid, 1)};
}
// A group gives N texts but only one flag, so the flags must not be indexed by text number.
template <std::size_t N>
SensorFieldRef Ref(SensorValueGroup<N>& group) {
    return {group.texts, std::span<bool>(&group.valid, 1)};
}

// Pairs a field's description with a plain function that finds the field in whichever state it is
// given, so one constant table serves every SensorState.
struct FieldEntry {
    SensorFieldInfo info;
    SensorFieldRef (*access)(SensorState&);
};

// The field behind a member of the record.
template <auto Member>
SensorFieldRef Access(SensorState& state) {
    // The member's type picks the Ref overload: a SensorValue gives one text, a SensorValueGroup
    // gives N.
    return Ref(state.*Member);
}

// In record order.
const std::array<FieldEntry, kSensorFieldCount> kFields = {{
    {{1, "concentration", K::kValue, P::DT}, Access<&SensorState::concentration>},
    {{2, "concentration_fault", K::kFault, P::DT}, Access<&SensorState::concentrationFault>},
    {{3, "converter_value", K::kValue, P::DV}, Access<&SensorState::converterValue>},
    {{4, "ambient_temperature", K::kValue, P::ST}, Access<&SensorState::ambientTemperature>},
    {{5, "ambient_temperature_fault", K::kFault, P::ST},
     Access<&SensorState::ambientTemperatureFault>},
    {{6, "signal_point_1", K::kValue, P::V1}, Access<&SensorState::signalPoint1>},
    {{7, "signal_point_2", K::kValue, P::V2}, Access<&SensorState::signalPoint2>},
    {{8, "concentration_point_1", K::kValue, P::C1}, Access<&SensorState::concentrationPoint1>},
    {{9, "concentration_point_2", K::kValue, P::C2}, Access<&SensorState::concentrationPoint2>},
    {{10, "spare_1", K::kSpare, std::nullopt}, Access<&SensorState::spare1>},
    {{11, "measurement_unit", K::kValue, P::UT}, Access<&SensorState::measurementUnit>},
    {{12, "spare_2", K::kSpare, std::nullopt}, Access<&SensorState::spare2>},
    {{13, "spare_3", K::kSpare, std::nullopt}, Access<&SensorState::spare3>},
    {{14, "analyte_code", K::kValue, P::CA}, Access<&SensorState::analyteCode>},
    {{15, "sensor_type", K::kValue, P::KS}, Access<&SensorState::sensorType>},
    {{16, "spare_4", K::kSpare, std::nullopt}, Access<&SensorState::spare4>},
    {{17, "spare_5", K::kSpare, std::nullopt}, Access<&SensorState::spare5>},
    {{18, "spare_6", K::kSpare, std::nullopt}, Access<&SensorState::spare6>},
    {{19, "spare_7", K::kSpare, std::nullopt}, Access<&SensorState::spare7>},
    {{20, "averaging", K::kValue, P::AV}, Access<&SensorState::averaging>},
    {{21, "gain", K::kValue, P::RG}, Access<&SensorState::gain>},
    {{22, "load_resistance", K::kValue, P::RL}, Access<&SensorState::loadResistance>},
    {{23, "bias", K::kValue, P::BS}, Access<&SensorState::bias>},
    {{24, "bias_sign", K::kValue, P::SB}, Access<&SensorState::biasSign>},
    {{25, "internal_zero", K::kValue, P::IZ}, Access<&SensorState::internalZero>},
    {{26, "reference_source", K::kValue, P::RS}, Access<&SensorState::referenceSource>},
    {{27, "operating_mode", K::kValue, P::MD}, Access<&SensorState::operatingMode>},
    {{28, "shorting_transistor", K::kValue, P::FS}, Access<&SensorState::shortingTransistor>},
    {{29, "temperature_sensor_supply", K::kValue, P::U0},
     Access<&SensorState::temperatureSensorSupply>},
    {{30, "temperature_sensor_coefficient", K::kValue, P::KK},
     Access<&SensorState::temperatureSensorCoefficient>},
    {{31, "temperature_sensor_zero", K::kValue, P::UL},
     Access<&SensorState::temperatureSensorZero>},
    {{32, "polynomial_coefficients", K::kCoefficients, P::K0},
     [](SensorState& s) {
         // The polynomial is two plain arrays, which no Ref overload takes, so this row builds its
         // reference directly: five texts and five separate flags. FindField later narrows it to
         // one coefficient.
         return SensorFieldRef{s.polynomial, s.polynomialValid};
     }},
    {{33, "heating", K::kValue, P::WH}, Access<&SensorState::heating>},
    {{34, "bridge_balance", K::kValue, P::BB}, Access<&SensorState::bridgeBalance>},
    {{35, "converter_resolution", K::kValue, P::BR}, Access<&SensorState::converterResolution>},
    {{36, "cycle_duration", K::kValue, P::DZ}, Access<&SensorState::cycleDuration>},
    {{37, "heater_on_time", K::kValue, P::DC}, Access<&SensorState::heaterOnTime>},
    {{38, "heater_temperatures", K::kGroup, P::TH}, Access<&SensorState::heaterTemperatures>},
    {{39, "heater_temperature_fault", K::kFault, P::TH},
     Access<&SensorState::heaterTemperatureFault>},
    {{40, "sensor_resistance", K::kValue, P::RP}, Access<&SensorState::sensorResistance>},
    {{41, "sensor_resistance_fault", K::kFault, P::RP},
     Access<&SensorState::sensorResistanceFault>},
    {{42, "voltages", K::kGroup, P::PV}, Access<&SensorState::voltages>},
    {{43, "heater_resistances", K::kGroup, P::RH}, Access<&SensorState::heaterResistances>},
    {{44, "heater_resistance_fault", K::kFault, P::RH},
     Access<&SensorState::heaterResistanceFault>},
    {{45, "pwm_width", K::kValue, P::PW}, Access<&SensorState::pwmWidth>},
    {{46, "ambient_humidity", K::kValue, P::SH}, Access<&SensorState::ambientHumidity>},
    {{47, "ambient_humidity_fault", K::kFault, P::SH}, Access<&SensorState::ambientHumidityFault>},
    {{48, "heating_temperature", K::kValue, P::TG}, Access<&SensorState::heatingTemperature>},
    {{49, "coefficient_alpha", K::kValue, P::A1}, Access<&SensorState::coefficientAlpha>},
    {{50, "resistance_temperature_coefficient", K::kValue, P::KT},
     Access<&SensorState::resistanceTemperatureCoefficient>},
    {{51, "normal_temperature", K::kValue, P::T0}, Access<&SensorState::normalTemperature>},
    {{52, "normal_humidity", K::kValue, P::H0}, Access<&SensorState::normalHumidity>},
    {{53, "maximum_heating_temperature", K::kValue, P::MG},
     Access<&SensorState::maximumHeatingTemperature>},
    {{54, "maximum_pwm", K::kValue, P::MP}, Access<&SensorState::maximumPwm>},
    {{55, "pid_coefficients", K::kGroup, P::PI}, Access<&SensorState::pid>},
    {{56, "semiconductor_point_1", K::kValue, P::S1}, Access<&SensorState::semiconductorPoint1>},
    {{57, "semiconductor_point_2", K::kValue, P::S2}, Access<&SensorState::semiconductorPoint2>},
    {{58, "reference_resistances", K::kGroup, P::R0}, Access<&SensorState::referenceResistances>},
    {{59, "intlog_parameters", K::kGroup, P::LP}, Access<&SensorState::intlogParameters>},
    {{60, "stabilisation_parameters", K::kGroup, P::CP}, Access<&SensorState::stabilisation>},
    {{61, "heater_powers", K::kGroup, P::DW}, Access<&SensorState::heaterPowers>},
    {{62, "heater_power_fault", K::kFault, P::DW}, Access<&SensorState::heaterPowerFault>},
    {{63, "lower_explosive_limit", K::kValue, P::LE}, Access<&SensorState::lowerExplosiveLimit>},
}};

// A separate array of the descriptions alone, because SensorStateFields returns a contiguous span
// and the rows of kFields also hold accessors. Objects in one source file are initialised in order
// of definition, so kFields is ready when this runs.
const std::array<SensorFieldInfo, kSensorFieldCount> kFieldInfos = [] {
    std::array<SensorFieldInfo, kSensorFieldCount> infos{};
    std::transform(kFields.begin(), kFields.end(), infos.begin(),
                   [](const FieldEntry& entry) { return entry.info; });
    return infos;
}();

// The const overloads finish here: they look a field up through the mutable path and give the
// caller only this view of it.
SensorFieldView ViewOf(const SensorFieldRef& ref) {
    return {ref.texts, ref.flags};
}

// Holds only while K0 to K4 are consecutive in the enum; a parameter placed between them would be
// taken for a coefficient.
bool IsCoefficient(P parameter) {
    return parameter >= P::K0 && parameter <= P::K4;
}

// The entry of the field each parameter fills, by kind: the value (every kind but kFault) and the
// fault; none where a parameter fills no such field. Every read and every point of the loop
// looks fields up, so the table is made once.
struct FieldIndex {
    // The pointers lead into kFields, whose elements never move. A null pointer means that the
    // parameter has no field of that kind.
    std::array<const FieldEntry*, kSensorParameterCount> value{};
    std::array<const FieldEntry*, kSensorParameterCount> fault{};
};

// Walks kFields once and files each row under its source parameter. DT, for example, gets row 1 in
// the value table and row 2 in the fault table.
const FieldIndex kFieldIndex = [] {
    FieldIndex index;
    for (const FieldEntry& entry : kFields) {
        // Spare fields have no source parameter, so they are reachable by number only. Skipping
        // them also keeps the dereference below valid.
        if (!entry.info.source) {
            continue;
        }
        // Everything but a fault goes into the value table, the coefficient row included. That row
        // is filed under K0, so the slots of K1 to K4 stay null.
        auto& slots = entry.info.kind == K::kFault ? index.fault : index.value;
        const auto slot = static_cast<std::size_t>(*entry.info.source);
        // If two rows named the same parameter and kind, the one with the lower number would win.
        if (slot < slots.size() && slots[slot] == nullptr) {
            slots[slot] = &entry;
        }
    }
    return index;
}();

// Shared lookup behind the four ValueFieldOf and FaultFieldOf overloads. It finds the row, applies
// its accessor to the given state and, for a coefficient, narrows the result to that one
// coefficient.
SensorFieldRef FindField(SensorState& state, P parameter, bool fault) {
    // Only K0 has a row, so K1 to K4 are looked up through it.
    const P source = IsCoefficient(parameter) ? P::K0 : parameter;
    const auto& slots = fault ? kFieldIndex.fault : kFieldIndex.value;
    const auto slot = static_cast<std::size_t>(source);
    // Some parameters have no such field: LS has no value field and AV no fault field. They give
    // an empty reference, whose Valid is false and whose Clear and SetValid change nothing.
    if (slot >= slots.size() || slots[slot] == nullptr) {
        return {};
    }
    SensorFieldRef ref = slots[slot]->access(state);
    if (IsCoefficient(parameter)) {
        // For K3 this is 37 - 34 = 3, so the reference covers the fourth text and the fourth flag.
        // Without the narrowing, storing or clearing one coefficient would touch all five.
        const auto index = static_cast<std::size_t>(parameter) - static_cast<std::size_t>(P::K0);
        ref.texts = ref.texts.subspan(index, 1);
        ref.flags = ref.flags.subspan(index, 1);
    }
    return ref;
}

}  // namespace

// One set flag is enough. The whole polynomial, field 32, therefore counts as valid as soon as one
// coefficient is; ask for a single coefficient through ValueFieldOf to test it alone.
bool SensorFieldRef::Valid() const {
    return std::find(flags.begin(), flags.end(), true) != flags.end();
}

// Const because the spans themselves do not change; the texts and flags they point to in the state
// do.
void SensorFieldRef::Clear() const {
    for (std::string& text : texts) {
        text.clear();
    }
    SetValid(false);
}

// Sets every flag the reference covers: the one shared flag of a group, all five of the whole
// polynomial, or just one for a narrowed coefficient.
void SensorFieldRef::SetValid(bool valid) const {
    std::fill(flags.begin(), flags.end(), valid);
}

// Same rule as SensorFieldRef::Valid, so a field tests the same through either type.
bool SensorFieldView::Valid() const {
    return std::find(flags.begin(), flags.end(), true) != flags.end();
}

// In the same order as kFields, so the description of field n stands at index n - 1.
std::span<const SensorFieldInfo> SensorStateFields() {
    return kFieldInfos;
}

SensorFieldRef FieldAt(SensorState& state, int number) {
    // Numbers start at 1, so 0 is out of range as well and gives an empty reference.
    if (number < 1 || number > kSensorFieldCount) {
        return {};
    }
    // Field 32 is row 31. The number written in a row is not compared, so the rows must stay in
    // number order without gaps.
    return kFields[static_cast<std::size_t>(number - 1)].access(state);
}

// Removing the const selects the mutable overload above; without that, this function would call
// itself.
SensorFieldView FieldAt(const SensorState& state, int number) {
    // The accessors only take addresses; nothing is written through them here.
    return ViewOf(FieldAt(const_cast<SensorState&>(state), number));
}

// For K0 to K4 the result covers only the requested coefficient, while FieldAt with number 32
// covers all five.
SensorFieldRef ValueFieldOf(SensorState& state, SensorParameter parameter) {
    return FindField(state, parameter, false);
}

// The const is removed only because the accessors take a mutable state; FindField itself changes
// no text or flag.
SensorFieldView ValueFieldOf(const SensorState& state, SensorParameter parameter) {
    return ViewOf(FindField(const_cast<SensorState&>(state), parameter, false));
}

// Non-empty only for the seven parameters with a fault row: DT, ST, TH, RP, RH, SH and DW. They
// match the list in FaultValues of SensorState.cpp, and a new error value has to be entered in
// both places.
SensorFieldRef FaultFieldOf(SensorState& state, SensorParameter parameter) {
    return FindField(state, parameter, true);
}

// Reads the fault through the same table as the mutable overload, so both agree on which
// parameters have one.
SensorFieldView FaultFieldOf(const SensorState& state, SensorParameter parameter) {
    return ViewOf(FindField(const_cast<SensorState&>(state), parameter, true));
}

}  // namespace kavrim
