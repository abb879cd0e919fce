// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/SensorSteps.h"

#include "core/engine/DetectorSteps.h"
#include "core/sensorproto/SensorChannelSelection.h"
#include "core/sensorproto/SensorCommandSet.h"
#include "core/sensorproto/SensorStateStore.h"

namespace kavrim::steps {
namespace {

// "@MWSW" for the index; `mandatory`: with the retry flag, and a failure ends the sequence.
bool SelectChannel(WorkerContext& context, std::int32_t index, bool mandatory) {
    if (context.StopRequested()) {
        return false;
    }
    const ChannelSelection selection = context.Locked(
        [index](const EngineRecords& records) { return ChannelSelectionFor(records, index); });
    if (!selection.known) {
        return context.FailSequence();
    }
    const bool ok = SensorCommandSet(context.Master())
                        .SelectChannel(selection.accessCode, selection.channel, mandatory);
    if (!ok && context.StopRequested()) {
        return false;
    }
    if (!ok && mandatory) {
        return context.FailSequence();
    }
    context.Hooks().Notify(Hook::kSensorStateChanged);
    return true;
}

bool WriteOne(WorkerContext& context, SensorWriteKind kind, const PlannedSensorWrite& planned,
              bool& written) {
    written = false;
    if (context.StopRequested()) {
        return false;
    }
    const std::string accessCode = context.Locked([&](EngineRecords& records) {
        BeginWrite(records.sensor, planned.write);
        return records.passwords.calibration;
    });
    SensorReply reply;
    const bool ok = SensorCommandSet(context.Master())
                        .Write(planned.write, accessCode, planned.values, false, reply);
    written = ok;
    const bool emptiesIntlog = ok && WriteEmptiesIntlog(kind, reply);
    context.Locked([&](EngineRecords& records) {
        StoreWrite(records.sensor, planned.write, ok, reply);
        if (emptiesIntlog) {
            records.intlog.clear();
        }
    });
    if (!ok && context.StopRequested()) {
        return false;
    }
    context.Hooks().Notify(Hook::kSensorStateChanged);
    if (emptiesIntlog) {
        context.Hooks().Notify(Hook::kIntlogChanged, 0);
    }
    return true;
}

}  // namespace

// Reads the records without locking, so it must be called inside Locked, as SelectChannel does.
ChannelSelection ChannelSelectionFor(const EngineRecords& records, std::int32_t index) {
    if (!records.device.commonValid) {
        return ChannelSelection{};
    }
    return ChannelSelection{true, SensorChannelNumber(records.device.common, index),
                            records.passwords.calibration};
}

bool CommonBlockIfNotValid(WorkerContext& context) {
    const bool valid =
        context.Locked([](const EngineRecords& records) { return records.device.commonValid; });
    return valid || ReadCommonBlock(context, kMandatory);
}

bool SelectSensorChannel(WorkerContext& context, std::int32_t index) {
    return SelectChannel(context, index, /*mandatory=*/true);
}

bool ReadSensor(WorkerContext& context, const SensorRead& read, StepNeed need) {
    const bool mandatory = IsMandatory(need);
    if (context.StopRequested()) {
        return false;
    }
    SensorReply reply;
    const bool ok =
        SensorCommandSet(context.Master()).Read(read, mandatory || context.RetryEveryRead(), reply);
    if (!ok && context.StopRequested()) {
        return false;
    }
    context.Locked([&](EngineRecords& records) { StoreRead(records.sensor, read, ok, reply); });
    if (!ok && mandatory) {
        return context.FailSequence();
    }
    context.Hooks().Notify(Hook::kSensorStateChanged);
    return true;
}

bool ReadSensors(WorkerContext& context, std::span<const SensorRead> reads) {
    for (const SensorRead& read : reads) {
        // Reads here are optional, so a failed one is stored and the next follows; only a stop
        // leaves the list early.
        if (!ReadSensor(context, read)) {
            return false;
        }
    }
    return true;
}

bool ReadModuleData(WorkerContext& context) {
    if (context.StopRequested()) {
        return false;
    }
    ModuleData data;
    const bool ok = SensorCommandSet(context.Master()).ReadModuleData(false, data);
    if (!ok && context.StopRequested()) {
        return false;
    }
    context.Locked([&](EngineRecords& records) { records.moduleData = ok ? data : ModuleData(); });
    context.Hooks().Notify(Hook::kSensorStateChanged);
    return true;
}

bool WriteSensorCode(WorkerContext& context, const SensorWriteRequest& request, bool* written) {
    bool all = true;
    const SensorWriteCode* entry = FindSensorWriteCode(request.code);
    bool going = true;
    if (entry == nullptr) {
        all = false;
    } else if (entry->kind == SensorWriteKind::kChannelSelection) {
        going = SelectChannel(context, ChannelSelectionIndex(request), /*mandatory=*/false);
        all = going;
    } else {
        for (const PlannedSensorWrite& planned : PlanSensorWrites(request)) {
            bool one = false;
            going = WriteOne(context, entry->kind, planned, one);
            all = all && one;
            if (!going) {
                break;
            }
        }
    }
    if (written != nullptr) {
        *written = all;
    }
    return going;
}

}  // namespace kavrim::steps
