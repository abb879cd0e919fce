// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kavrim::sim {

// A sensor's heater: on, it approaches its set point with a time constant; off, it cools to the
// air the same way. The temperature is a function of the detector's time, so a frozen time
// holds it still.
class HeaterModel {
  public:
    static constexpr double kTimeConstantMs = 1500;

    // Starts settled: at the set point when on, at the air's temperature when off.
    void Start(bool on, double setPoint, std::int64_t nowMs, double ambient);
    // Switches, or moves the set point, from the temperature it has now.
    void Switch(bool on, double setPoint, std::int64_t nowMs, double ambient);

    double TemperatureAt(std::int64_t ms, double ambient) const;
    // 0 cold .. 1 at the set point: how far the heater has come from the air.
    double WarmthAt(std::int64_t ms, double ambient) const;
    bool IsOn() const { return on_; }
    double SetPoint() const { return setPoint_; }

  private:
    bool on_ = false;
    double setPoint_ = 0;
    std::int64_t anchorMs_ = 0;
    double anchorTemperature_ = 0;
};

}  // namespace kavrim::sim
