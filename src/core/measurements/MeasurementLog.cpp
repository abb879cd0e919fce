// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measurements/MeasurementLog.h"

#include <cmath>

#include "core/base/Cp1251.h"
#include "core/base/LocalTime.h"
#include "core/base/NumberText.h"
#include "core/measurements/BatteryStateText.h"

namespace kavrim {
namespace {

// Turns polled points into semicolon-separated lines and writes them to a file. Open puts the
// header first; Write then skips points with nothing to log, formats the others and hands them to
// WriteLine, where text becomes Windows-1251 and gets its line end. The header and the line
// builder are separate code and must keep the same 14 fields in the same order.
constexpr int kLoggedChannels = 7;

// The separator is written even when the value is missing, so the later fields stay in their
// columns.
void AppendFloat(std::string& line, const SensorCalibrationLoopMeasurementsPoint& point,
                 std::size_t slot, int decimals) {
    line += ';';
    // A NaN or an infinity is no measurement: its field stays empty, as for an invalid value.
    if (point.valid[slot] && std::isfinite(point.Float(slot))) {
        line += FormatFixed(point.Float(slot), decimals);
    }
}

}  // namespace

std::string MeasurementLogHeader() {
    std::string header = "Дата/время";
    for (int channel = 1; channel <= kLoggedChannels; ++channel) {
        header += ";Канал " + std::to_string(channel);
    }
    header += ";Температура;Влажность;Давление;Состояние;Напряжение;Температура";
    return header;
}

std::string FormatMeasurementLogLine(std::time_t when,
                                     const SensorCalibrationLoopMeasurementsPoint& point) {
    std::string line = LocalTimeText(when);
    for (int channel = 0; channel < kLoggedChannels; ++channel) {
        AppendFloat(line, point, kPointChannelBegin + static_cast<std::size_t>(channel), 4);
    }
    AppendFloat(line, point, kPointTemperature, 1);
    AppendFloat(line, point, kPointHumidity, 1);
    AppendFloat(line, point, kPointPressure, 0);
    line += ';';
    // State 0 shows the charge, so without a valid charge it reads "заряд 0%"; the other states
    // ignore the second argument.
    if (point.valid[kPointBatteryState]) {
        line += BatteryStateText(
            point.Integer(kPointBatteryState),
            point.valid[kPointBatteryCharge] ? point.Integer(kPointBatteryCharge) : 0);
    }
    AppendFloat(line, point, kPointBatteryVoltage, 0);
    AppendFloat(line, point, kPointBatteryTemperature, 1);
    return line;
}

bool IsLoggedMeasurement(const SensorCalibrationLoopMeasurementsPoint& point) {
    // Temperature and battery state stand for the whole environment: humidity or pressure alone
    // does not make a line.
    const bool environment = point.valid[kPointTemperature] || point.valid[kPointBatteryState];
    return point.AnyChannelValid() || environment;
}

bool MeasurementLog::Open(const std::string& path) {
    if (!file_.Open(path, OpenMode::kExclusive)) {
        return false;
    }
    // A file without its header is not kept open, so after a failure here Write does nothing.
    if (!WriteLine(MeasurementLogHeader())) {
        file_.Close();
        return false;
    }
    return true;
}

bool MeasurementLog::Write(std::time_t when, const SensorCalibrationLoopMeasurementsPoint& point) {
    // A closed log and a point with nothing to log count as success; false is left for a failed
    // write.
    if (!file_.IsOpen() || !IsLoggedMeasurement(point)) {
        return true;
    }
    return WriteLine(FormatMeasurementLogLine(when, point));
}

bool MeasurementLog::WriteLine(std::string_view utf8) {
    return file_.Write(Utf8ToCp1251(std::string(utf8)) + "\r\n");
}

}  // namespace kavrim
