// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/SensorSequences.h"

#include "core/engine/DetectorSteps.h"
#include "core/engine/DeviceWriteSteps.h"
#include "core/engine/SensorSteps.h"
#include "core/sensorproto/SensorCommandSet.h"
#include "core/sensorproto/SensorReadCodes.h"
#include "core/sensorproto/SensorStateStore.h"

namespace kavrim {
namespace {

std::int32_t ChannelIndex(WorkerContext& context) {
    return context.Locked([](const EngineRecords& records) { return records.operationArgument; });
}

// The common block when it is missing, then the channel's module.
bool SelectModule(WorkerContext& context, std::int32_t index) {
    // The order matters: selecting the channel relies on the common block, and is not tried when
    // that step returns false.
    return steps::CommonBlockIfNotValid(context) && steps::SelectSensorChannel(context, index);
}

// One of the two items of the sensor write record that go to the sensor: its outcome in the
// SensorState and in the write result; hooks 1 and 3 (3 first when it failed). False when a stop
// ended the sequence.
bool WriteRecordItem(WorkerContext& context, SensorParameter parameter, std::size_t item,
                     const std::string& value) {
    if (context.StopRequested()) {
        return false;
    }
    const SensorWrite write{parameter, 1, 1, true};
    const std::string accessCode =
        context.Locked([](const EngineRecords& records) { return records.passwords.calibration; });
    SensorReply reply;
    const bool ok = SensorCommandSet(context.Master())
                        .Write(write, accessCode, std::span(&value, 1), false, reply);
    context.Locked([&](EngineRecords& records) {
        if (ok) {
            StoreWrite(records.sensor, write, true, reply);
        }
        records.writeResult.status[item] = ok ? kWritten : kWriteFailed;
    });
    if (ok) {
        context.Hooks().Notify(Hook::kSensorStateChanged);
        context.Hooks().Notify(Hook::kDeviceWriteResultChanged);
    } else {
        context.Hooks().Notify(Hook::kDeviceWriteResultChanged);
        context.Hooks().Notify(Hook::kSensorStateChanged);
    }
    return !context.StopRequested();
}

}  // namespace

void RunReadSensorParameters(WorkerContext& context) {
    const std::int32_t index = ChannelIndex(context);
    if (!SelectModule(context, index) || !steps::ReadSensors(context, SensorParameterReads())) {
        return;
    }
    // A module that calibrates its signal at S1 and S2 has no V1 and V2.
    const auto [signal1, signal2] = context.Locked([](const EngineRecords& records) {
        return std::pair(records.sensor.signalPoint1.valid, records.sensor.signalPoint2.valid);
    });
    if ((!signal1 && !steps::ReadSensor(context, kSignalPoint1Fallback)) ||
        (!signal2 && !steps::ReadSensor(context, kSignalPoint2Fallback)) ||
        !steps::Identify(context, kOptional)) {
        return;
    }
    const bool hasRecord = index >= 0 && index < detector::kChannelSlots;
    if (context.Identified() && hasRecord && !steps::ReadChannelRecord(context, index)) {
        return;
    }
    context.EndSequence(kLinkReady);
}

void RunWriteSensorParameters(WorkerContext& context) {
    const std::int32_t index = ChannelIndex(context);
    if (!SelectModule(context, index)) {
        return;
    }
    struct Write {
        SensorWriteRecord sensor;
        DeviceWriteRequest device;
    };
    const Write asked = context.Locked([](EngineRecords& records) {
        MarkWriteRecordFields(records.sensor, records.sensorWriteRecord);
        steps::MarkItemsToWrite(records.device, records.deviceWriteRequest);
        return Write{records.sensorWriteRecord, records.deviceWriteRequest};
    });
    if (!steps::Identify(context, kMandatory)) {
        return;
    }
    const SensorWriteItem& analyte = asked.sensor.items[kAnalyteCodeItem];
    const SensorWriteItem& unit = asked.sensor.items[kMeasurementUnitItem];
    if ((analyte.write &&
         !WriteRecordItem(context, SensorParameter::CA, kAnalyteCodeItem, analyte.value)) ||
        (unit.write &&
         !WriteRecordItem(context, SensorParameter::UT, kMeasurementUnitItem, unit.value)) ||
        !steps::WriteDeviceItems(context, asked.device)) {
        return;
    }
    // Cleared journals start at new indexes.
    if (asked.device.clearJournals && !steps::ReadJournalIndexes(context, kOptional)) {
        return;
    }
    context.EndSequence(kLinkReady);
}

void RunRereadSensor(WorkerContext& context) {
    const auto progress = [&](std::uint32_t done, std::uint32_t total) {
        context.Locked([&](EngineRecords& records) { records.rereadProgress = {done, total}; });
    };
    context.Locked([](EngineRecords& records) { records.points.Clear(); });
    progress(0, 0);
    context.Hooks().Notify(Hook::kPointListChanged);
    if (!SelectModule(context, ChannelIndex(context)) ||
        !steps::ReadSensor(context, kSensorTypeRead, kMandatory)) {
        return;
    }
    const SensorType type =
        context.Locked([](const EngineRecords& records) { return records.sensor.Type(); });
    // The selection and the type, then the type's reads: each read's notification carries the
    // count of those before it, so that a slow module's re-read shows how far it has come.
    const std::span<const SensorRead> reads = RereadReads(type);
    const auto total = static_cast<std::uint32_t>(reads.size() + 2);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        progress(static_cast<std::uint32_t>(i + 2), total);
        if (!steps::ReadSensor(context, reads[i])) {
            return;
        }
    }
    progress(total, total);
    context.EndSequence(kLinkReady);
}

}  // namespace kavrim
