// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kavrim {

// What the calibration loop polls: the calibration page fills it, the engine keeps the live copy
// (SetLoopRequest). Each switch asks for one read of every cycle.
struct LoopMeasurementRequest {
    bool cyclic = false;                 // heater on, wait, measure, heater off each cycle
    std::int32_t cyclePeriodMs = 10000;  // cycle start to cycle start, cyclic
    std::int32_t heatingTimeMs = 2000;   // heater on before the reads, cyclic
    std::int32_t pollingPeriodMs = 500;  // cycle start to cycle start, not cyclic
    bool concentration = false;          // "@RRDT"
    bool converterValue = false;         // "@RRDV", kept in the point
    bool converterValueCyclic = false;   // "@RRDV" each cycle, not kept
    bool ambientTemperature = false;     // "@RRST"
    bool heaterTemperature = false;      // "@RRTH", one value
    bool sensorResistance = false;       // "@RRRP"
    bool voltages = false;               // "@RRPV": shunt, heater, sensitive layer
    bool heaterResistance = false;       // "@RRRH", one value
    bool pwmWidth = false;               // "@RRPW"
    bool ambientHumidity = false;        // "@RRSH"
    bool heaterTemperatures = false;     // "@RRTH", CAT and PLT
    bool heaterResistances = false;      // "@RRRH", CAT and PLT
    bool heaterPowers = false;           // "@RRDW": CAT, PLT, dP
    bool moduleData = false;             // "@MRDF", twelve module values
    bool writeToFile = false;            // each point as a line of the loop file
    std::string filePath;

    // Any read that a point keeps; the converter read of the cyclic mode alone does not count.
    bool AsksForMeasurement() const;
    // Nothing to measure and not cyclic: such a request stops the loop.
    bool IsEmpty() const { return !AsksForMeasurement() && !cyclic; }

    friend bool operator==(const LoopMeasurementRequest&, const LoopMeasurementRequest&) = default;
};

}  // namespace kavrim
