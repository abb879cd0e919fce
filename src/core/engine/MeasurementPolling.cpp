// Measurement polling: the detector's identity and settings once, then its readings about once
// a second until stopped.
#include <chrono>
#include <ctime>

#include "core/engine/SensorModbusInterface.h"

namespace kavrim {

namespace {

constexpr std::chrono::milliseconds kPollPeriod{1000};

}  // namespace

SensorCalibrationLoopMeasurementsPoint SensorModbusInterface::BuildPoint() const {
    SensorCalibrationLoopMeasurementsPoint point;
    const int polled = device_.commonValid ? PolledChannelCount(device_.common) : 0;
    for (int i = 0; i < polled; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const bool hasValue =
            device_.channelStatusValid && (device_.channelStatus[slot] & 1) == 0 &&
            device_.channelValuesValid && device_.channelValues[slot] != kAbsentValue;
        if (hasValue) {
            point.values[kPointChannelBegin + slot] = device_.channelValues[slot];
            point.valid[kPointChannelBegin + slot] = true;
        }
    }
    if (device_.environmentValid) {
        const std::uint32_t environment[] = {device_.temperature, device_.humidity,
                                             device_.pressure};
        for (std::size_t i = 0; i < 3; ++i) {
            point.values[kPointTemperature + i] = environment[i];
            point.valid[kPointTemperature + i] = environment[i] != kAbsentValue;
        }
        point.SetInteger(kPointBatteryState, device_.batteryState);
        point.SetInteger(kPointBatteryCharge, device_.batteryCharge);
        point.SetFloat(kPointBatteryVoltage, static_cast<float>(device_.batteryVoltage));
        point.SetFloat(kPointBatteryTemperature,
                       static_cast<float>(device_.batteryTemperature) / 10.0f);
    }
    return point;
}

void SensorModbusInterface::RunMeasurements() {
    {
        TCsLock lock(dataLock_);
        points_.Clear();
    }
    OnPointListChanged();
    const bool ready = StepIdentify(true) && StepReadFirmwareVersion() &&
                       StepReadModuleFirmwareVersion() && StepReadVerificationDate() &&
                       StepReadSerialNumber() && StepReadDevEui() && StepReadCommonBlock(false) &&
                       StepReadCommunicationBlock() && StepReadLoRaWanBlock() &&
                       StepReadChannelRecords() && StepReadJournalIndexes(false);
    if (!ready) {
        return;
    }
    if (stopEvent_.WaitFor(kPollPeriod)) {
        linkState_ = kLinkReady;
        return;
    }
    for (;;) {
        const bool read = StepReadEnvironment(true) && StepReadPosition(true) &&
                          StepReadChannelStatus(true) && StepReadChannelValues(true) &&
                          StepReadClock(true);
        if (!read) {
            return;
        }
        {
            TCsLock lock(dataLock_);
            const SensorCalibrationLoopMeasurementsPoint point = BuildPoint();
            if (point.AnyChannelValid()) {
                points_.Append(point);
            } else {
                points_.Clear();
            }
            measurementLog_.Write(std::time(nullptr), point);
        }
        OnPointListChanged();
        if (stopEvent_.WaitFor(kPollPeriod)) {
            linkState_ = kLinkReady;
            return;
        }
    }
}

}  // namespace kavrim
