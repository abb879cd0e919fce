/*
 * Writes polled measurement points to a text log. Open locks and empties the file and writes the
 * header, Write adds a line for each point with something to show, and Close ends the log and
 * frees the lock. Lines are built in UTF-8 and converted only in WriteLine, just before they reach
 * the file.
 */
#include "core/measurements/MeasurementLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/base/Cp1251.h"
#include "core/base/LocalTime.h"
#include "core/base/NumberText.h"
#include "core/measurements/BatteryStateText.h"

namespace kavrim {
namespace {

constexpr int kLoggedChannels = 7;

void AppendFloat(std::string& line, const SensorCalibrationLoopMeasurementsPoint& point,
                 std::size_t slot, int decimals) {
    // The separator is written even without a value, so that later columns keep their place under
    // the header.
    line += ';';
    if (point.valid[slot]) {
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
    if (point.valid[kPointBatteryState]) {
        line += BatteryStateText(
            point.Integer(kPointBatteryState),
            point.valid[kPointBatteryCharge] ? point.Integer(kPointBatteryCharge) : 0);
    }
    AppendFloat(line, point, kPointBatteryVoltage, 0);
    AppendFloat(line, point, kPointBatteryTemperature, 1);
    return line;
}

bool MeasurementLog::Open(const std::string& path) {
    // An earlier log is closed first and stays closed if this opening fails.
    Close();
    // O_TRUNC is left out on purpose: without the lock it would wipe a file that another writer
    // holds.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // The lock comes before the truncation, and LOCK_NB makes a busy file fail at once instead of
    // blocking the caller.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    // From here the stream owns the descriptor, so fclose also closes it and releases the lock.
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        return false;
    }
    WriteLine(MeasurementLogHeader());
    return true;
}

void MeasurementLog::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        // The null marks the log as closed, which lets Close be repeated, as the destructor may
        // do.
        file_ = nullptr;
    }
}

void MeasurementLog::Write(std::time_t when, const SensorCalibrationLoopMeasurementsPoint& point) {
    // Temperature or battery state stands for the whole environment; a point with only humidity or
    // pressure writes no line.
    const bool environment = point.valid[kPointTemperature] || point.valid[kPointBatteryState];
    if (file_ != nullptr && (point.AnyChannelValid() || environment)) {
        WriteLine(FormatMeasurementLogLine(when, point));
    }
}

// Needs an open file; Open and Write make sure of it before calling.
void MeasurementLog::WriteLine(const std::string& utf8) {
    const std::string bytes = Utf8ToCp1251(utf8) + "\r\n";
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    // Flushed per line, so a crash of the program loses no finished line from the stream's buffer.
    std::fflush(file_);
}

}  // namespace kavrim
