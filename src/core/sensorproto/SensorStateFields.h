// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/sensorproto/SensorParameters.h"
#include "core/sensorproto/SensorState.h"

namespace kavrim {

// The SensorState as a table: its 63 fields in record order, each with a name, its kind and the
// parameter that fills it, and a view of its texts and flags.

enum class SensorFieldKind {
    kValue,         // one text and its flag
    kFault,         // one text (fault flags of an error answer) and its flag
    kGroup,         // several texts with one shared flag
    kCoefficients,  // K0..K4: five texts, each with its own flag
    kSpare,         // a value pair that no command fills
};

struct SensorFieldInfo {
    int number;             // 1..63
    std::string_view name;  // "concentration", "heater_temperatures", ...
    SensorFieldKind kind;
    // The parameter whose answers fill it (K0 for the coefficients); none for the spares.
    std::optional<SensorParameter> source;
};

inline constexpr int kSensorFieldCount = 63;

std::span<const SensorFieldInfo> SensorStateFields();

// The texts of a field and its flags: one flag per text for the coefficients, else one.
struct SensorFieldRef {
    std::span<std::string> texts;
    std::span<bool> flags;

    bool Exists() const { return !texts.empty(); }
    bool Valid() const;  // any flag set
    // Every text emptied, every flag cleared.
    void Clear() const;
    void SetValid(bool valid) const;
};
struct SensorFieldView {
    std::span<const std::string> texts;
    std::span<const bool> flags;

    bool Exists() const { return !texts.empty(); }
    bool Valid() const;
};

// By field number 1..63; an empty view outside.
SensorFieldRef FieldAt(SensorState& state, int number);
SensorFieldView FieldAt(const SensorState& state, int number);

// The field that a parameter's normal answer fills (for K0..K4 the one coefficient); empty for
// LS, which fills none.
SensorFieldRef ValueFieldOf(SensorState& state, SensorParameter parameter);
SensorFieldView ValueFieldOf(const SensorState& state, SensorParameter parameter);
// The error pair of DT, ST, TH, RP, RH, SH and DW; empty for every other parameter.
SensorFieldRef FaultFieldOf(SensorState& state, SensorParameter parameter);
SensorFieldView FaultFieldOf(const SensorState& state, SensorParameter parameter);

}  // namespace kavrim
