// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/MeasurementPolling.h"

#include <cerrno>
#include <cstring>

#include "core/base/Log.h"
#include "core/engine/DetectorSteps.h"

namespace kavrim {
namespace {

constexpr std::int64_t kPollPeriodMs = 1000;

// The point keeps the battery voltage as a float: a register value that the float would round
// (above 2^24 mV, far past any battery) and the absent pattern are no reading, so that the log
// shows an empty field rather than a wrong number. The list shows the register as it is.
bool BatteryVoltageFitsTheFloat(std::uint32_t millivolts) {
    return millivolts != kAbsentValue &&
           static_cast<double>(static_cast<float>(millivolts)) == static_cast<double>(millivolts);
}

}  // namespace

SensorCalibrationLoopMeasurementsPoint BuildMeasurementPoint(const DeviceState& device) {
    SensorCalibrationLoopMeasurementsPoint point;
    const int polled = device.commonValid ? PolledChannelCount(device.common) : 0;
    for (int i = 0; i < polled; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const bool hasValue = device.channelStatusValid && (device.channelStatus[slot] & 1) == 0 &&
                              device.channelValuesValid &&
                              device.channelValues[slot] != kAbsentValue;
        if (hasValue) {
            point.values[kPointChannelBegin + slot] = device.channelValues[slot];
            point.valid[kPointChannelBegin + slot] = true;
        }
    }
    if (device.environmentValid) {
        const std::uint32_t environment[] = {device.temperature, device.humidity, device.pressure};
        for (std::size_t i = 0; i < 3; ++i) {
            point.values[kPointTemperature + i] = environment[i];
            point.valid[kPointTemperature + i] = environment[i] != kAbsentValue;
        }
        point.SetInteger(kPointBatteryState, device.batteryState);
        point.SetInteger(kPointBatteryCharge, device.batteryCharge);
        if (BatteryVoltageFitsTheFloat(device.batteryVoltage)) {
            point.SetFloat(kPointBatteryVoltage, static_cast<float>(device.batteryVoltage));
        }
        point.SetFloat(kPointBatteryTemperature,
                       static_cast<float>(device.batteryTemperature) / 10.0f);
    }
    return point;
}

// The poll's line into the measurement log while it is open, after the data lock is let go.
void AppendToLog(WorkerContext& context, const std::string& line) {
    if (line.empty()) {
        return;
    }
    context.WithFiles([&](EngineFiles& files) {
        if (files.measurementLog.IsOpen() && !files.measurementLog.WriteLine(line)) {
            files.measurementLogError = errno;
            files.measurementLog.Close();
            LogWarning("the measurement log could not be written: ",
                       std::strerror(*files.measurementLogError));
        }
    });
}

void RunMeasurements(WorkerContext& context) {
    context.Locked([](EngineRecords& records) { records.points.Clear(); });
    context.Hooks().Notify(Hook::kPointListChanged);
    const bool ready =
        steps::Identify(context, kMandatory) && steps::ReadFirmwareVersion(context) &&
        steps::ReadModuleFirmwareVersion(context) && steps::ReadVerificationDate(context) &&
        steps::ReadSerialNumber(context) && steps::ReadDevEui(context) &&
        steps::ReadCommonBlock(context, kOptional) && steps::ReadCommunicationBlock(context) &&
        steps::ReadLoRaWanBlock(context) && steps::ReadChannelRecords(context) &&
        steps::ReadJournalIndexes(context, kOptional);
    if (!ready) {
        return;
    }
    if (context.Time().WaitOrStop(kPollPeriodMs)) {
        context.SetLinkState(kLinkReady);
        return;
    }
    for (;;) {
        const bool read = steps::ReadEnvironment(context, kMandatory) &&
                          steps::ReadPosition(context, kMandatory) &&
                          steps::ReadChannelStatus(context, kMandatory) &&
                          steps::ReadChannelValues(context, kMandatory) &&
                          steps::ReadClock(context, kMandatory);
        // A channel whose record did not come has no name or unit: it is asked for again at
        // every poll until it comes.
        if (!read || !steps::ReadMissingChannelRecords(context)) {
            return;
        }
        const std::time_t now = context.Time().WallNow();
        const std::string logLine = context.Locked([&](EngineRecords& records) {
            const SensorCalibrationLoopMeasurementsPoint point =
                BuildMeasurementPoint(records.device);
            if (point.AnyChannelValid()) {
                records.points.Append(point);
            } else {
                records.points.Clear();
            }
            return IsLoggedMeasurement(point) ? FormatMeasurementLogLine(now, point)
                                              : std::string();
        });
        AppendToLog(context, logLine);
        context.Hooks().Notify(Hook::kPointListChanged);
        if (context.Time().WaitOrStop(kPollPeriodMs)) {
            context.SetLinkState(kLinkReady);
            return;
        }
    }
}

}  // namespace kavrim
