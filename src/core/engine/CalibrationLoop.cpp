// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/CalibrationLoop.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "core/base/Log.h"
#include "core/engine/LoopPoint.h"
#include "core/engine/SensorSteps.h"
#include "core/sensorproto/SensorCommandSet.h"
#include "core/sensorproto/SensorWriteCodes.h"

namespace kavrim {
namespace {

using P = SensorParameter;
using R = LoopMeasurementRequest;

constexpr std::int32_t kHeatingCode = 18;
constexpr const char* kHeaterOn = "2";
constexpr const char* kHeaterOff = "0";

// A read of the loop, with the error answer where the parameter has one.
SensorRead LoopRead(P parameter, std::uint8_t values = 1) {
    return {parameter, values, InfoOf(parameter).errorAnswer};
}

struct AskedRead {
    bool R::*asked;
    SensorRead read;
};

// The reads after the concentration (and the heater switched off), in the order they are sent.
const std::array<AskedRead, 10> kLaterReads = {{
    {&R::ambientTemperature, LoopRead(P::ST)},
    {&R::heaterTemperature, LoopRead(P::TH)},
    {&R::sensorResistance, LoopRead(P::RP)},
    {&R::voltages, LoopRead(P::PV, 3)},
    {&R::heaterResistance, LoopRead(P::RH)},
    {&R::pwmWidth, LoopRead(P::PW)},
    {&R::ambientHumidity, LoopRead(P::SH)},
    {&R::heaterTemperatures, LoopRead(P::TH, 2)},
    {&R::heaterResistances, LoopRead(P::RH, 2)},
    {&R::heaterPowers, LoopRead(P::DW, 3)},
}};

SensorWriteRequest HeaterRequest(const char* value) {
    SensorWriteRequest request;
    request.code = kHeatingCode;
    request.values[0] = value;
    return request;
}

// Whether this run may have left the heater on: from the moment a switch-on went out until a
// switch-off was confirmed.
struct HeaterTrack {
    bool mayBeOn = false;
};

bool SwitchHeater(WorkerContext& context, bool on, HeaterTrack& heater) {
    const std::uint64_t sentBefore = context.Master().RequestsSent();
    bool written = false;
    const bool going =
        steps::WriteSensorCode(context, HeaterRequest(on ? kHeaterOn : kHeaterOff), &written);
    if (on && context.Master().RequestsSent() != sentBefore) {
        heater.mayBeOn = true;
    } else if (!on && written) {
        heater.mayBeOn = false;
    }
    return going;
}

// However the loop ends (stopped, failed), a heater it switched on is switched off: one write
// with its normal time budget, which a stop does not cut short.
void SwitchHeaterOffOnTheWayOut(WorkerContext& context, const HeaterTrack& heater) {
    if (!heater.mayBeOn) {
        return;
    }
    const std::string accessCode =
        context.Locked([](const EngineRecords& records) { return records.passwords.calibration; });
    const SensorWriteRequest off = HeaterRequest(kHeaterOff);
    context.DespiteStop([&] {
        for (const PlannedSensorWrite& planned : PlanSensorWrites(off)) {
            SensorReply reply;
            if (!SensorCommandSet(context.Master())
                     .Write(planned.write, accessCode, planned.values, false, reply)) {
                LogWarning(
                    "the sensor module's heater could not be switched off at the loop's end");
            }
        }
    });
}

// The point calibration queued for this cycle, if any: sent once, then the queue is empty and
// the panels learn it from hook 0.
bool SendQueuedCalibration(WorkerContext& context) {
    const SensorWriteRequest queued =
        context.Locked([](const EngineRecords& records) { return records.queuedCalibration; });
    if (queued.code != kCalibratePoint1Code && queued.code != kCalibratePoint2Code) {
        return true;
    }
    if (!steps::WriteSensorCode(context, queued)) {
        return false;
    }
    context.Locked([](EngineRecords& records) { records.queuedCalibration.code = 0; });
    context.Hooks().Notify(Hook::kSequenceEnded);
    return true;
}

// The reads of one cycle, each only when asked for; false on a stop.
bool ReadCycleValues(WorkerContext& context, const LoopMeasurementRequest& request,
                     HeaterTrack& heater) {
    if ((request.converterValue || request.converterValueCyclic) &&
        !steps::ReadSensor(context, LoopRead(P::DV))) {
        return false;
    }
    if (request.concentration && !steps::ReadSensor(context, LoopRead(P::DT))) {
        return false;
    }
    if (request.cyclic && !SwitchHeater(context, false, heater)) {
        return false;
    }
    for (const AskedRead& later : kLaterReads) {
        if (request.*later.asked && !steps::ReadSensor(context, later.read)) {
            return false;
        }
    }
    return !request.moduleData || steps::ReadModuleData(context);
}

// The cycle's point into the point list and the loop file; the live request becomes the loop's
// copy for the next cycle.
void FinishCycle(WorkerContext& context, LoopMeasurementRequest& request) {
    const std::time_t now = context.Time().WallNow();
    std::string logLine;
    const bool appended = context.Locked([&](EngineRecords& records) {
        if (request.converterValueCyclic && !request.converterValue) {
            records.sensor.converterValue = SensorValue();
        }
        const SensorCalibrationLoopMeasurementsPoint point =
            BuildLoopPoint(request, records.sensor, records.moduleData);
        const bool any =
            std::any_of(point.valid.begin(), point.valid.end(), [](bool valid) { return valid; });
        if (any) {
            records.points.Append(point);
            if (records.loopRequest.writeToFile) {
                logLine = FormatLoopLogLine(now, point);
            }
        }
        request = records.loopRequest;
        return any;
    });
    if (!logLine.empty()) {
        context.WithFiles([&](EngineFiles& files) {
            if (files.loopLog.IsOpen() && !files.loopLog.WriteLine(logLine)) {
                files.loopLogError = errno;
                files.loopLog.Close();
                LogWarning("the loop log could not be written: ",
                           std::strerror(*files.loopLogError));
            }
        });
    }
    if (appended) {
        context.Hooks().Notify(Hook::kPointListChanged);
    }
}

// One cycle; false when a stop ended it.
bool RunCycle(WorkerContext& context, LoopMeasurementRequest& request,
              std::int64_t& previousStartMs, HeaterTrack& heater) {
    const WorkerTime& time = context.Time();
    const std::int64_t period = request.cyclic ? request.cyclePeriodMs : request.pollingPeriodMs;
    const std::int64_t rest = previousStartMs + period - time.NowMs();
    if (rest > 0 ? time.WaitOrStop(rest) : time.StopRequested()) {
        return false;
    }
    previousStartMs = time.NowMs();
    if (request.cyclic &&
        (!SwitchHeater(context, true, heater) || time.WaitOrStop(request.heatingTimeMs))) {
        return false;
    }
    context.Locked([](EngineRecords& records) { records.sensor.ClearFaultFlags(); });
    if ((request.cyclic && !SendQueuedCalibration(context)) ||
        !ReadCycleValues(context, request, heater)) {
        return false;
    }
    FinishCycle(context, request);
    return true;
}

}  // namespace

void RunCalibrationLoop(WorkerContext& context) {
    LoopMeasurementRequest request =
        context.Locked([](const EngineRecords& records) { return records.loopRequest; });
    std::int64_t previousStartMs = context.Time().NowMs();
    const std::int32_t index =
        context.Locked([](const EngineRecords& records) { return records.operationArgument; });
    if (!steps::CommonBlockIfNotValid(context) || !steps::SelectSensorChannel(context, index)) {
        if (context.StopRequested()) {
            context.EndSequence(kLinkReady);
        }
        return;
    }
    HeaterTrack heater;
    while (RunCycle(context, request, previousStartMs, heater)) {
    }
    SwitchHeaterOffOnTheWayOut(context, heater);
    context.EndSequence(kLinkReady);
}

}  // namespace kavrim
