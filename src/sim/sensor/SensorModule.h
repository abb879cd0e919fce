// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modbus/DetectorBlocks.h"
#include "core/sensorproto/SensorParameters.h"
#include "sim/TextCommandTable.h"
#include "sim/sensor/HeaterModel.h"
#include "sim/sensor/ModuleKinds.h"
#include "sim/sensor/ModuleLog.h"
#include "sim/sensor/ModuleSetup.h"

namespace kavrim::sim {

// The passwords a module checks: the calibration password as the access code of every "@WC",
// "@CS" and "@WCL1" command, the manufacturer password with "@WMMC".
struct ModulePasswords {
    std::string calibration;
    std::string manufacturer;
};

// What the module senses when it answers.
struct ModuleSurroundings {
    double gas = 0;          // the channel's true concentration, in its unit
    double ambient = 21;     // air temperature, degrees
    double humidity = 45;    // %
    std::int64_t nowMs = 0;  // the detector's time
};

// The sensor module of one channel, behind the detector's pass-through. It answers exactly the
// commands its type answers (ModuleKinds.h) and stays silent on any other, on a wrong access
// code (which changes nothing) and on a write with the wrong number of values; a value it does
// not take is answered with the setting it keeps.
//
// Its sensing element turns the gas into a signal (DV) through a fixed transfer; the calibration
// points (V1/V2 or S1/S2 with C1/C2) turn the signal into the concentration it reports (DT), so
// "@CSC1"/"@CSC2" really calibrate: they take the present signal as the point's signal. Heated
// types respond to the gas only as far as their heater, which follows "@WCWH" and "@WCTG", has
// warmed up. Factory settings are all settings and calibration points: "@CSMC" saves them,
// "@WMMC" restores them.
class SensorModule {
  public:
    // `channel` 1..7; `record` is the channel's record at start (type, substance, unit, limits).
    SensorModule(const ModuleSetup& setup, int channel, const ChannelRecord& record,
                 std::uint64_t seed, const ModuleSurroundings& start);

    bool Present() const { return setup_.present; }
    std::uint32_t AnswerDelayMs() const { return setup_.answerDelayMs; }
    const std::string& TypeText() const { return typeText_; }
    const ModuleKind& Kind() const { return *kind_; }

    // The answer to one command line; none when the module does not answer it.
    TextAnswer Answer(std::string_view line, const ModuleSurroundings& now,
                      const ModulePasswords& passwords);

    // The stored text of a setting or calibration value; empty when it has none.
    std::string Setting(SensorParameter parameter) const;
    bool HeaterOn() const { return heater_.IsOn(); }
    // From now on the read of `parameter` is answered with these fault flags (0: normally).
    void SetFault(SensorParameter parameter, std::uint32_t flags);

  private:
    TextAnswer Read(SensorParameter parameter, const ModuleSurroundings& now);
    TextAnswer Write(SensorParameter parameter, const std::vector<std::string>& values,
                     const ModuleSurroundings& now);
    TextAnswer Calibrate(SensorParameter parameter, const std::string& value,
                         const ModuleSurroundings& now);
    TextAnswer ModuleData(const ModuleSurroundings& now);

    // ModuleReadings.cpp: the measured values and the log.
    std::vector<std::string> Measure(SensorParameter parameter,
                                     const ModuleSurroundings& now) const;
    double Signal(const ModuleSurroundings& now) const;
    // The concentration the calibration makes of the signal; none when the two points have the
    // same signal (a division by zero, which the module reports as fault bit 12).
    std::optional<double> Concentration(double signal) const;
    double SensorResistance(const ModuleSurroundings& now) const;
    double HeaterResistance(double temperature, int element) const;
    double Duty(const ModuleSurroundings& now) const;
    double LogQuantity(int code, const ModuleSurroundings& now) const;
    void StartLog(const ModuleSurroundings& now);

    double Number(SensorParameter parameter, std::size_t index = 0) const;
    std::vector<std::string> Values(SensorParameter parameter) const;
    SensorParameter PointSignal(int point) const;
    void ApplyHeater(const ModuleSurroundings& now);

    ModuleSetup setup_;
    const ModuleKind* kind_;
    std::string typeText_;
    int channel_;
    std::uint64_t seed_;
    std::string serial_;
    double upperLimit_;  // of the channel's range: the scale of the transfer
    // The sensing element: signal = zero + gain * gas (times the heater's warmth), plus the
    // bridge's drift for a bridge sensor.
    double zero_;
    double gain_;
    double drift_;
    std::map<SensorParameter, std::string> settings_;
    std::map<SensorParameter, std::string> factory_;
    std::map<SensorParameter, std::uint32_t> faults_;
    HeaterModel heater_;
    ModuleLog log_;
};

}  // namespace kavrim::sim
