// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sensor/HeaterModel.h"

#include <algorithm>
#include <cmath>

namespace kavrim::sim {

// Computes a heater's temperature directly from the last anchor, a time and the temperature then,
// instead of stepping it. Start and Switch set the anchor, and WarmthAt builds on TemperatureAt.
void HeaterModel::Start(bool on, double setPoint, std::int64_t nowMs, double ambient) {
    on_ = on;
    setPoint_ = setPoint;
    anchorMs_ = nowMs;
    anchorTemperature_ = on ? setPoint : ambient;
}

void HeaterModel::Switch(bool on, double setPoint, std::int64_t nowMs, double ambient) {
    // Must come first: TemperatureAt still needs the old anchor, state and set point, or the
    // temperature would jump.
    anchorTemperature_ = TemperatureAt(nowMs, ambient);
    anchorMs_ = nowMs;
    on_ = on;
    setPoint_ = setPoint;
}

double HeaterModel::TemperatureAt(std::int64_t ms, double ambient) const {
    const double target = on_ ? setPoint_ : ambient;
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, ms - anchorMs_));
    // From 20 towards 420 degrees, 1500 ms leave 400 * 0.368 of the gap, so about 273.
    return target + (anchorTemperature_ - target) * std::exp(-elapsed / kTimeConstantMs);
}

double HeaterModel::WarmthAt(std::int64_t ms, double ambient) const {
    const double span = setPoint_ - ambient;
    // Keeps the division below away from a zero or negative span.
    if (span <= 1) {
        return on_ ? 1.0 : 0.0;
    }
    return std::clamp((TemperatureAt(ms, ambient) - ambient) / span, 0.0, 1.0);
}

}  // namespace kavrim::sim
