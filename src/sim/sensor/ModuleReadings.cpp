// SPDX-License-Identifier: GPL-3.0-or-later
// What a sensor module measures: its signal and concentration, the air around it, its heater and
// its sensitive layer, and the internal log it records of them.

#include <algorithm>

#include "core/base/NumberText.h"
#include "sim/SeededRandom.h"
#include "sim/sensor/SensorModule.h"

namespace kavrim::sim {
namespace {

using P = SensorParameter;

// Derives a module's readings from its surroundings at one moment. Signal is the base for the
// concentration, and the heater model supplies the temperature and warmth that the resistances,
// duty and powers are built from. Measure formats these for a reply and LogQuantity returns them
// as numbers for the log. The time comes in with the surroundings instead of being read from a
// clock, which lets StartLog work out records for times still ahead. Only StartLog changes the
// module, by replacing its log.
constexpr double kSignalNoise = 3;              // counts
constexpr double kAirResistance = 50000;        // ohm, semiconductor layer in clean air
constexpr double kColdResistanceFactor = 20;    // a cold layer's resistance, times the warm one
constexpr double kGasResistanceDrop = 9;        // full-range gas: resistance / (1 + this)
constexpr double kSemiconductorHeaterR20 = 10;  // ohm
constexpr double kLoadResistance = 10000;       // ohm, in series with the layer
constexpr double kSupplyMv = 3300;
constexpr double kHeaterSupplyMv = 5000;
constexpr double kShuntShare = 0.05;   // of the heater voltage
constexpr double kPlatinumOffset = 3;  // degrees the reference heater runs cooler
constexpr double kMaxHeating = 550;    // degrees, without a setting of its own
constexpr double kMaxPwm = 1000;
constexpr double kPowerAtAir = 60;        // mW of a heater at the air's temperature
constexpr double kPowerPerDegree = 0.12;  // mW
constexpr double kCatalyticPower = 20;    // mW less on the active element at full range

}  // namespace

double SensorModule::Signal(const ModuleSurroundings& now) const {
    // A heated module responds to gas in proportion to its warmth, so a cold one shows only zero,
    // balance and noise; an unheated one always responds in full.
    const double warmth = kind_->heated ? heater_.WarmthAt(now.nowMs, now.ambient) : 1.0;
    // A draw of 0 to 1 becomes -3 to 3 counts, so 0.75 gives 1.5. The time is cut to whole
    // seconds, which makes 12000 and 12999 ms share one draw and keeps readings steady within a
    // second.
    const double noise =
        kSignalNoise * (2 * HashUnit(seed_, static_cast<std::uint64_t>(channel_) * 16 + 3,
                                     static_cast<std::uint64_t>(now.nowMs / 1000)) -
                        1);
    const double balance = kind_->type == SensorType::TcatBrdg ? drift_ + Number(P::BB) : 0;
    return zero_ + balance + gain_ * now.gas * warmth + noise;
}

std::optional<double> SensorModule::Concentration(double signal) const {
    const double signal1 = Number(PointSignal(1));
    const double signal2 = Number(PointSignal(2));
    // Two calibration points with the same signal define no line, and the division below would be
    // by zero.
    if (signal2 == signal1) {
        return std::nullopt;
    }
    const double c1 = Number(P::C1);
    const double c2 = Number(P::C2);
    // The straight line through both points, continued beyond them: with 100 counts at 0 and 1100
    // counts at 50, a signal of 600 gives 25.
    return c1 + (signal - signal1) * (c2 - c1) / (signal2 - signal1);
}

double SensorModule::SensorResistance(const ModuleSurroundings& now) const {
    const double warmth = heater_.WarmthAt(now.nowMs, now.ambient);
    // Clean air gives 1000000 ohm on a cold layer and 50000 on a warm one; full-range gas brings
    // the warm layer down to 5000. Gas has no effect at warmth 0.
    return kAirResistance * (1 + (kColdResistanceFactor - 1) * (1 - warmth)) /
           (1 + kGasResistanceDrop * warmth * now.gas / upperLimit_);
}

double SensorModule::HeaterResistance(double temperature, int element) const {
    // R0 is read only for a kind with two heater values, where `element` selects the value; the
    // others use the fixed 10 ohm.
    const double r20 = kind_->heaterValues == 2 ? Number(P::R0, static_cast<std::size_t>(element))
                                                : kSemiconductorHeaterR20;
    // Linear in the distance from 20 degrees: 10 ohm with a KT of 0.0028 gives 21.2 ohm at 420
    // degrees.
    return r20 * (1 + Number(P::KT) * (temperature - 20));
}

double SensorModule::Duty(const ModuleSurroundings& now) const {
    if (!heater_.IsOn()) {
        return 0;
    }
    const double maxHeating = Answers(*kind_, P::MG) ? Number(P::MG) : kMaxHeating;
    // At least 1, so a limit at or below the air's temperature cannot cause a division by zero or
    // a negative share.
    const double span = std::max(1.0, maxHeating - now.ambient);
    const double holding = std::clamp((heater_.SetPoint() - now.ambient) / span, 0.0, 1.0);
    const double catching = std::clamp(
        (heater_.SetPoint() - heater_.TemperatureAt(now.nowMs, now.ambient)) / span, 0.0, 1.0);
    // One part holds the set point, the other closes the remaining gap. With air at 20, a limit of
    // 550 and a set point of 400, both are 0.717 just after a cold start, and the sum of 1.29 is
    // cut to 1; once settled, catching is 0 and the duty is 0.57.
    return std::clamp(0.8 * holding + catching, 0.0, 1.0);
}

// Returns one text for each value of the answer, and none for a parameter that is not measured,
// such as a stored setting.
std::vector<std::string> SensorModule::Measure(SensorParameter parameter,
                                               const ModuleSurroundings& now) const {
    const double temperature = heater_.TemperatureAt(now.nowMs, now.ambient);
    const double maxPwm = Answers(*kind_, P::MP) ? Number(P::MP) : kMaxPwm;
    switch (parameter) {
        case P::DT:
            // Without a usable calibration the answer is "0.000", not silence.
            return {FormatFixed(Concentration(Signal(now)).value_or(0), 3)};
        case P::DV:
            return {FormatFixed(Signal(now), 0)};
        case P::ST:
            return {FormatFixed(now.ambient, 1)};
        case P::SH:
            return {FormatFixed(now.humidity, 1)};
        case P::TH:
            if (kind_->heaterValues == 2) {
                // The second value is the reference element, 3 degrees cooler but held at the
                // air's temperature or above, as when the heater is off.
                return {FormatFixed(temperature, 1),
                        FormatFixed(std::max(now.ambient, temperature - kPlatinumOffset), 1)};
            }
            return {FormatFixed(temperature, 1)};
        case P::RH:
            if (kind_->heaterValues == 2) {
                return {FormatFixed(HeaterResistance(temperature, 0), 3),
                        FormatFixed(HeaterResistance(temperature - kPlatinumOffset, 1), 3)};
            }
            return {FormatFixed(HeaterResistance(temperature, 0), 2)};
        case P::RP:
            return {FormatFixed(SensorResistance(now), 0)};
        case P::PW:
            return {FormatFixed(Duty(now) * maxPwm, 0)};
        case P::PV: {
            const double heaterMv = kHeaterSupplyMv * Duty(now);
            const double layer = SensorResistance(now);
            // The third value is the layer's share of the supply in a divider with the load
            // resistor: 50000 ohm gives 2750 mV, 5000 ohm gives 1100 mV.
            return {FormatFixed(heaterMv * kShuntShare, 1), FormatFixed(heaterMv, 1),
                    FormatFixed(kSupplyMv * layer / (layer + kLoadResistance), 1)};
        }
        case P::DW: {
            if (!heater_.IsOn()) {
                return {"0.00", "0.00", "0.00"};
            }
            const double reference = kPowerAtAir + kPowerPerDegree * (temperature - now.ambient);
            // Gas lowers the active element's power, so the difference sent last is negative: at
            // 450 degrees in air of 20 the reference takes 111.6 mW, and full-range gas leaves the
            // warm active element 91.6, a difference of -20.
            const double active = reference - kCatalyticPower *
                                                  heater_.WarmthAt(now.nowMs, now.ambient) *
                                                  now.gas / upperLimit_;
            return {FormatFixed(active, 2), FormatFixed(reference, 2),
                    FormatFixed(active - reference, 2)};
        }
        default:
            return {};
    }
}

double SensorModule::LogQuantity(int code, const ModuleSurroundings& now) const {
    const double maxPwm = Answers(*kind_, P::MP) ? Number(P::MP) : kMaxPwm;
    const double temperature = heater_.TemperatureAt(now.nowMs, now.ambient);
    const double heaterMv = kHeaterSupplyMv * Duty(now);
    // The same code selects different quantities here than for the other kinds: 5 is the heater's
    // resistance here but the layer's below. A code without a case logs 0.
    if (kind_->type == SensorType::TcatPWR) {
        switch (code) {
            case 2:
                return Signal(now);  // converter on the key
            case 3:
                return 1.7 * Signal(now);  // converter behind the amplifier
            case 4:
                return Duty(now) * maxPwm;
            case 5:
                return HeaterResistance(temperature, 0);
            case 6:
                return temperature;
            default:
                return 0;
        }
    }
    switch (code) {
        case 1: {
            const double layer = SensorResistance(now);
            return kSupplyMv * layer / (layer + kLoadResistance);
        }
        case 2:
            return heaterMv * kShuntShare;
        case 3:
            return heaterMv;
        case 4:
            return Duty(now) * maxPwm;
        case 5:
            return SensorResistance(now);
        case 6:
            return HeaterResistance(temperature, 0);
        default:
            return 0;
    }
}

void SensorModule::StartLog(const ModuleSurroundings& now) {
    // Lines given in the setup replace the generated log entirely, header included; LP is then not
    // looked at.
    if (setup_.intlogLines) {
        log_.Replace(*setup_.intlogLines);
        return;
    }
    const std::vector<std::string> parameters = Values(P::LP);
    std::vector<int> codes;
    std::string header = "LOG";
    for (std::size_t i = 0; i < 3; ++i) {
        const int code =
            i < parameters.size() ? static_cast<int>(LeadingInteger(parameters[i])) : 0;
        // An unused place stays in the header as 0 but gets no column: "3,0,5,19" gives
        // "LOG;3;0;5" and two values per record.
        header += ";" + std::to_string(code);
        if (code != 0) {
            codes.push_back(code);
        }
    }
    const std::int64_t periodMs = static_cast<std::int64_t>(Number(P::LP, 3)) + 1;
    std::vector<std::string> lines = {header};
    // Without a quantity to log, the log is the header alone.
    for (std::uint32_t k = 0; k < setup_.intlogRecords && !codes.empty(); ++k) {
        ModuleSurroundings at = now;
        // Only the time moves from record to record; gas, air temperature and humidity stay as
        // they were at the start. With a period of 20 ms, record 5 is computed for 100 ms after
        // the start.
        at.nowMs = now.nowMs + static_cast<std::int64_t>(k) * periodMs;
        std::string line;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            line += (i > 0 ? ";" : "") + FormatFixed(LogQuantity(codes[i], at), 2);
        }
        lines.push_back(line);
    }
    log_.Replace(std::move(lines));
}

}  // namespace kavrim::sim
