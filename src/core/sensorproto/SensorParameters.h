// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kavrim {

// The two-character parameter codes of the sensor modules' text commands ("@RRDT", "@WCAV",
// "@CSC1"). The order is the order of kSensorParameters.
enum class SensorParameter : std::uint8_t {
    // measured values (read only)
    DT,  // gas concentration
    DV,  // raw converter value
    ST,  // ambient temperature
    TH,  // heater temperature: one value, or CAT and PLT
    RP,  // sensor resistance
    PV,  // voltages: shunt, heater, sensitive layer
    RH,  // heater resistance: one value, or CAT and PLT
    PW,  // heater PWM width
    SH,  // ambient humidity
    DW,  // heater powers CAT, PLT, dP
    // calibration
    C1,  // concentration of point 1 (calibrated with "@CSC1")
    C2,  // concentration of point 2
    V1,  // signal at point 1
    V2,  // signal at point 2
    S1,  // semiconductor / power-mode signal at point 1
    S2,  // semiconductor / power-mode signal at point 2
    R0,  // reference resistance at 20 degrees (calibrated with "@CSR0")
    BB,  // bridge balance (started with "@CSBB")
    // identity
    CA,  // analyte code (CAS number)
    UT,  // measurement unit identifier
    KS,  // sensor type text
    LE,  // lower explosive limit
    // electrochemical and oxygen settings
    AV,  // averaging
    RG,  // gain
    RL,  // load resistance
    BS,  // bias
    SB,  // bias sign
    IZ,  // internal zero
    RS,  // reference voltage source
    MD,  // operating mode
    FS,  // shorting transistor
    U0,  // temperature sensor supply voltage
    KK,  // temperature sensor coefficient
    UL,  // temperature sensor voltage at 0 degrees
    K0,  // thermal correction polynomial, "@RRK%u" / "@WCK%u"
    K1,
    K2,
    K3,
    K4,
    // heated sensor settings
    WH,  // heating: 0 off, 2 on
    BR,  // converter resolution
    DZ,  // measurement cycle duration
    DC,  // heater on-time
    TG,  // heating temperature
    A1,  // coefficient alpha
    KT,  // temperature coefficient of resistance
    T0,  // normal temperature
    H0,  // normal humidity
    MG,  // maximum heating temperature
    MP,  // maximum PWM
    PI,  // PID coefficients P, I, D
    CP,  // stabilisation parameters T1, Tout, T2, Temp
    LP,  // internal-log parameters P1, P2, P3, period code
    LS,  // internal-log start (write only)
};

// How a parameter is changed.
enum class SensorWriteVerb : std::uint8_t {
    kNone,       // read only
    kWrite,      // "@WC": sets the value(s)
    kCalibrate,  // "@CS": the sensor takes its present measurement with the given reference
};

struct SensorParameterInfo {
    SensorParameter parameter;
    std::string_view code;
    bool readable;  // has an "@RR" read
    // The read may be answered with "@ER<code> 63,<fault flags>" instead.
    bool errorAnswer;
    // Values of the usual read answer: TH, RH and R0 also have a two-value form.
    std::uint8_t readValues;
    SensorWriteVerb writeVerb;
    // Values a write or calibrate command carries after the access code.
    std::uint8_t writeValues;
};

inline constexpr std::size_t kSensorParameterCount = 54;

std::span<const SensorParameterInfo> SensorParameters();
const SensorParameterInfo& InfoOf(SensorParameter parameter);
inline std::string_view CodeOf(SensorParameter parameter) {
    return InfoOf(parameter).code;
}
// The parameter of a code as it stands in a command ("DT", "K3"); case-sensitive.
std::optional<SensorParameter> FindSensorParameter(std::string_view code);

// K0..K4 by index; nullopt outside 0..4.
std::optional<SensorParameter> CoefficientParameter(int index);

}  // namespace kavrim
