// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/SensorValueSequences.h"

#include "core/engine/SensorSteps.h"
#include "core/sensorproto/SensorCommandSet.h"

namespace kavrim {
namespace {

// The common block must come first, since the channel number is worked out from it; if it cannot
// be read, no selection is sent.
bool SelectModule(WorkerContext& context) {
    const std::int32_t index =
        context.Locked([](const EngineRecords& records) { return records.operationArgument; });
    return steps::CommonBlockIfNotValid(context) && steps::SelectSensorChannel(context, index);
}

// Factory settings: the command's answer says nothing but that it was taken.
void RunFactoryCommand(WorkerContext& context, bool load) {
    if (context.StopRequested()) {
        context.EndSequence(kLinkReady);
        return;
    }
    if (!SelectModule(context)) {
        return;
    }
    const AccessPasswords passwords =
        context.Locked([](const EngineRecords& records) { return records.passwords; });
    SensorCommandSet commands(context.Master());
    const bool ok = load ? commands.LoadFactorySettings(passwords.manufacturer, /*retry=*/true)
                         : commands.SaveFactorySettings(passwords.calibration, /*retry=*/true);
    if (!ok && context.StopRequested()) {
        return;
    }
    // A module that did not take it (a wrong password) is a failure the caller must see.
    context.EndSequence(ok ? kLinkReady : kLinkFailed);
}

}  // namespace

void RunReadSensorValue(WorkerContext& context) {
    // A copy, so the list being walked cannot change while the lock is released between reads.
    const std::vector<SensorRead> reads =
        context.Locked([](const EngineRecords& records) { return records.sensorReads; });
    if (!SelectModule(context) || !steps::ReadSensors(context, reads)) {
        return;
    }
    context.EndSequence(kLinkReady);
}

void RunWriteSensorValue(WorkerContext& context) {
    const SensorWriteRequest request =
        context.Locked([](const EngineRecords& records) { return records.sensorWriteRequest; });
    if (!SelectModule(context) || !steps::WriteSensorCode(context, request)) {
        return;
    }
    context.EndSequence(kLinkReady);
}

void RunSensorLog(WorkerContext& context) {
    context.Locked([](EngineRecords& records) { records.intlog.clear(); });
    context.Hooks().Notify(Hook::kIntlogChanged, 0);
    if (!SelectModule(context) || context.StopRequested()) {
        return;
    }
    SensorCommandSet commands(context.Master());
    // The first line is the log's header.
    for (std::size_t lines = 0;; ++lines) {
        if (lines > kMaxIntlogLines) {
            context.EndSequence(kLinkFailed);
            return;
        }
        const std::string accessCode = context.Locked(
            [](const EngineRecords& records) { return records.passwords.calibration; });
        IntlogLine line;
        bool answered = false;
        if (!commands.ReadIntlogLine(accessCode, false, line, &answered)) {
            // The end line ends the log; silence (or no password to ask with) is a failure.
            if (!context.StopRequested()) {
                context.EndSequence(answered ? kLinkReady : kLinkFailed);
            }
            return;
        }
        if (lines > 0) {
            const std::size_t records = context.Locked([&](EngineRecords& engineRecords) {
                engineRecords.intlog.push_back(MakeIntlogRecord(line));
                return engineRecords.intlog.size();
            });
            context.Hooks().Notify(Hook::kIntlogChanged, static_cast<std::uint32_t>(records));
        }
        if (context.StopRequested()) {
            return;
        }
    }
}

void RunLoadFactorySettings(WorkerContext& context) {
    RunFactoryCommand(context, /*load=*/true);
}

void RunSaveFactorySettings(WorkerContext& context) {
    RunFactoryCommand(context, /*load=*/false);
}

}  // namespace kavrim
