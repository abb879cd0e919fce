// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/sensorproto/SensorFaults.h"
#include "core/sensors/SensorType.h"

namespace kavrim {

// A value as the sensor last sent it, and whether it is valid (read or written successfully
// since the last reset).
struct SensorValue {
    std::string text;
    bool valid = false;
};

// Several texts that one command fills together, with one shared flag.
template <std::size_t N>
struct SensorValueGroup {
    std::array<std::string, N> texts;
    bool valid = false;
};

// Everything known about the sensor module of the selected channel, as the texts the sensor
// sent. The engine keeps one and resets it when the link opens with reset and when
// ReadSensorParameters or RereadSensor starts; windows copy it whole under the engine's data
// lock. The fields by number, name and kind are in SensorStateFields.h; how reads and writes
// change them is in SensorStateStore.h.
struct SensorState {
    SensorValue concentration;            // DT
    SensorValue concentrationFault;       // DT error answer
    SensorValue converterValue;           // DV
    SensorValue ambientTemperature;       // ST
    SensorValue ambientTemperatureFault;  // ST error answer
    SensorValue signalPoint1;             // V1
    SensorValue signalPoint2;             // V2
    SensorValue concentrationPoint1;      // C1
    SensorValue concentrationPoint2;      // C2
    SensorValue spare1;
    SensorValue measurementUnit;  // UT
    SensorValue spare2;
    SensorValue spare3;
    SensorValue analyteCode;  // CA
    SensorValue sensorType;   // KS
    SensorValue spare4;
    SensorValue spare5;
    SensorValue spare6;
    SensorValue spare7;
    SensorValue averaging;                     // AV
    SensorValue gain;                          // RG
    SensorValue loadResistance;                // RL
    SensorValue bias;                          // BS
    SensorValue biasSign;                      // SB
    SensorValue internalZero;                  // IZ
    SensorValue referenceSource;               // RS
    SensorValue operatingMode;                 // MD
    SensorValue shortingTransistor;            // FS
    SensorValue temperatureSensorSupply;       // U0
    SensorValue temperatureSensorCoefficient;  // KK
    SensorValue temperatureSensorZero;         // UL
    std::array<std::string, 5> polynomial;     // K0..K4
    std::array<bool, 5> polynomialValid{};
    SensorValue heating;                     // WH
    SensorValue bridgeBalance;               // BB
    SensorValue converterResolution;         // BR
    SensorValue cycleDuration;               // DZ
    SensorValue heaterOnTime;                // DC
    SensorValueGroup<2> heaterTemperatures;  // TH: first or CAT, PLT
    SensorValue heaterTemperatureFault;
    SensorValue sensorResistance;  // RP
    SensorValue sensorResistanceFault;
    SensorValueGroup<3> voltages;           // PV: shunt, heater, layer
    SensorValueGroup<2> heaterResistances;  // RH: first or CAT, PLT
    SensorValue heaterResistanceFault;
    SensorValue pwmWidth;         // PW
    SensorValue ambientHumidity;  // SH
    SensorValue ambientHumidityFault;
    SensorValue heatingTemperature;                // TG
    SensorValue coefficientAlpha;                  // A1
    SensorValue resistanceTemperatureCoefficient;  // KT
    SensorValue normalTemperature;                 // T0
    SensorValue normalHumidity;                    // H0
    SensorValue maximumHeatingTemperature;         // MG
    SensorValue maximumPwm;                        // MP
    SensorValueGroup<3> pid;                       // PI: P, I, D
    SensorValue semiconductorPoint1;               // S1
    SensorValue semiconductorPoint2;               // S2
    // R0: 1 R(t=20) or R CAT(t=20), 2 R measured or R CAT measured, 3 R PLT(t=20),
    // 4 R PLT measured (3 and 4 empty for a semiconductor sensor).
    SensorValueGroup<4> referenceResistances;
    SensorValueGroup<4> intlogParameters;  // LP: P1, P2, P3, period code
    SensorValueGroup<4> stabilisation;     // CP: T1, Tout, T2, Temp
    SensorValueGroup<3> heaterPowers;      // DW: CAT, PLT, dP
    SensorValue heaterPowerFault;
    SensorValue lowerExplosiveLimit;  // LE

    // Every text empty, every flag clear, the spare pairs and coefficient flags included.
    void Reset() { *this = SensorState{}; }

    // OR of the fault flags of every error value that is valid; 0 when none.
    std::uint32_t FaultMask() const;
    // True when any error value is valid (the sensor-error window opens).
    bool HasValidFault() const;
    // Clears the flags of the seven error values (the calibration loop, before each cycle's
    // reads); their texts stay.
    void ClearFaultFlags();
    // The type from the sensor type text; Other when that text is not valid.
    SensorType Type() const;
};

}  // namespace kavrim
