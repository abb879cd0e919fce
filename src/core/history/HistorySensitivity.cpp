// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistorySensitivity.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kavrim {
namespace {

// Turns a list of calibrations into a sensitivity curve per sensor. SensitivityOver sorts pointers
// to the records oldest first, then feeds each record's sides into the PointValues kept for its
// channel, type and serial. That store outlives the single record, so a calibration that gives
// only some of the four values is completed by the ones before it. Since newer values overwrite
// older ones, the result depends on the records being taken in time order.
struct PointValues {
    std::map<std::string, double> values;

    void Take(const std::optional<CalibrationSide>& side) {
        if (!side) {
            return;
        }
        // A name missing from this side keeps the value an earlier side gave it.
        for (const CalibrationValue& value : side->values) {
            values[value.name] = value.value;
        }
    }
    std::optional<double> Sensitivity() const {
        const auto v1 = values.find("V1");
        const auto v2 = values.find("V2");
        const auto c1 = values.find("C1");
        const auto c2 = values.find("C2");
        if (v1 == values.end() || v2 == values.end() || c1 == values.end() || c2 == values.end() ||
            v2->second == v1->second) {
            return std::nullopt;
        }
        // V1 = 400, C1 = 0, V2 = 1400, C2 = 50 give 50 / 1000 = 0.05. Equal V values are turned
        // away above, as they would divide by zero; isfinite stops a NaN or an overflow from
        // entering the curve.
        const double sensitivity = (c2->second - c1->second) / (v2->second - v1->second);
        return std::isfinite(sensitivity) ? std::optional<double>(sensitivity) : std::nullopt;
    }
};

}  // namespace

std::optional<double> CalibrationSide::Find(const std::string& name) const {
    // The first match wins here, whereas PointValues::Take keeps the last value of a repeated
    // name.
    for (const CalibrationValue& value : values) {
        if (value.name == name) {
            return value.value;
        }
    }
    return std::nullopt;
}

std::vector<SensorSensitivity> SensitivityOver(const std::vector<CalibrationRecord>& calibrations) {
    std::vector<const CalibrationRecord*> oldestFirst;
    oldestFirst.reserve(calibrations.size());
    for (const CalibrationRecord& calibration : calibrations) {
        oldestFirst.push_back(&calibration);
    }
    // The id breaks ties between calibrations of the same second or whatever unit the time has, so
    // the carried values do not depend on the order of the input.
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
                     [](const CalibrationRecord* a, const CalibrationRecord* b) {
                         return std::tie(a->time, a->id) < std::tie(b->time, b->id);
                     });
    using Key = std::tuple<int, std::string, std::string>;
    std::map<Key, PointValues> values;
    std::map<Key, SensorSensitivity> sensors;
    for (const CalibrationRecord* calibration : oldestFirst) {
        const Key key{calibration->channel, calibration->sensorType, calibration->sensorSerial};
        PointValues& known = values[key];
        // What was found counts even when the calibration failed; its as-left side is ignored and
        // it adds no point.
        known.Take(calibration->asFound);
        if (!calibration->ok) {
            continue;
        }
        known.Take(calibration->asLeft);
        const std::optional<double> sensitivity = known.Sensitivity();
        if (!sensitivity) {
            continue;
        }
        auto [entry, made] = sensors.try_emplace(key);
        if (made) {
            entry->second.channel = calibration->channel;
            entry->second.sensorType = calibration->sensorType;
            entry->second.sensorSerial = calibration->sensorSerial;
        }
        std::vector<SensitivityPoint>& points = entry->second.points;
        // Drift is measured from the sensor's first point, whose own drift is therefore 0: after
        // 0.050, a sensitivity of 0.047 is stored with -0.003.
        const double first = points.empty() ? *sensitivity : points.front().sensitivity;
        points.push_back({calibration->id, calibration->time, *sensitivity, *sensitivity - first});
    }
    std::vector<SensorSensitivity> result;
    result.reserve(sensors.size());
    // The map's key order gives channel, then type, then serial. A sensor whose sensitivity was
    // never known has no entry here.
    for (auto& [key, sensor] : sensors) {
        result.push_back(std::move(sensor));
    }
    return result;
}

}  // namespace kavrim
