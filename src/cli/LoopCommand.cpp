// SPDX-License-Identifier: GPL-3.0-or-later
// "loop": the calibration loop of the calibration page, one line per point on stdout, the loop
// file with --csv, a point calibration queued with --calibrate.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <ostream>

#include "cli/CommandTable.h"
#include "cli/EngineCommands.h"
#include "cli/ExitCode.h"
#include "cli/Interrupt.h"
#include "cli/JsonOutput.h"
#include "cli/LoopOptions.h"
#include "cli/SensorSession.h"
#include "cli/SensorStart.h"
#include "core/base/LocalTime.h"
#include "core/calibration/LoopLog.h"
#include "core/sensorproto/SensorReadCodes.h"

namespace kavrim::cli {
namespace {

// The sensor steps of one cycle, each of which posts hook 1: the reads asked for, and in the
// cyclic mode the heater on and off, a calibration and the converter read the type may add.
std::size_t StepsPerCycle(const LoopOptions& options) {
    return options.values.size() + (options.request.cyclic ? 4 : 0);
}

// "2024.06.10 14:05:09  dt=12.5000  pv=1.0,2.0,3.0": the values asked for, "-" for one that is
// not valid.
std::string PointLine(const LoopOptions& options,
                      const SensorCalibrationLoopMeasurementsPoint& point) {
    std::string line = LocalTimeText(std::time(nullptr));
    for (const LoopValue* value : options.values) {
        if (value->slots.empty()) {
            continue;
        }
        line += std::string("  ") + value->name + "=";
        for (std::size_t i = 0; i < value->slots.size(); ++i) {
            const std::string text = LoopValueText(point, value->slots[i]);
            line += (i > 0 ? "," : "") + (text.empty() ? std::string("-") : text);
        }
    }
    return line;
}

// The same point as one line of JSON Lines: each value a number, or an array of numbers for
// the values with more than one part; null for one that is not valid.
Json PointJson(const LoopOptions& options, const SensorCalibrationLoopMeasurementsPoint& point) {
    Json values = Json::object();
    for (const LoopValue* value : options.values) {
        if (value->slots.empty()) {
            continue;
        }
        if (value->slots.size() == 1) {
            values[value->name] = TextValueJson(LoopValueText(point, value->slots.front()));
            continue;
        }
        Json parts = Json::array();
        for (const std::size_t slot : value->slots) {
            parts.push_back(TextValueJson(LoopValueText(point, slot)));
        }
        values[value->name] = parts;
    }
    return {{json_key::kTime, TimeJson(std::time(nullptr))},
            {json_key::kChannel, options.channel + 1},
            {json_key::kValues, values}};
}

// Reads the sensor's type when the options depend on it and builds the request as the calibration
// page would; the exit code, 0 to go on.
int ApplySensorRules(CommandContext& context, SensorSession& sensor, LoopOptions& options) {
    SensorState state;
    if (NeedsSensorType(options)) {
        const auto outcome =
            sensor.Session().Run([](Engine& e) { return e.ReadSensorValues({kSensorTypeRead}); });
        const std::string module = "the sensor module of channel " + options.channelText;
        if (outcome != EngineSession::Outcome::kCompleted) {
            return ReportSensorOutcome(sensor.Session(), outcome, "reading the type of " + module);
        }
        state = sensor.GetEngine().CopySensorState();
        if (!state.sensorType.valid) {
            PrintError(context.err, module + " did not answer its type (@RRKS)");
            return kExitExchangeFailed;
        }
    }
    std::string error;
    if (!ApplySensorRules(state, options, error)) {
        PrintError(context.err, error);
        return kExitUsage;
    }
    return kExitOk;
}

// No calibration was asked for, or the module answered the one asked for with its point.
bool CalibrationConfirmed(Engine& engine, const LoopOptions& options) {
    if (!options.calibration) {
        return true;
    }
    const SensorState state = engine.CopySensorState();
    return (options.calibration->code == 3 ? state.concentrationPoint1 : state.concentrationPoint2)
        .valid;
}

// What a loop run has seen so far, for its end.
struct LoopRun {
    long points = 0;
    std::size_t stepsSincePoint = 0;
    bool fileFailed = false;
    int createError = 0;
    bool stalled = false;
    bool logFailed = false;
};

// A log line that cannot be written (a full disk) is said once; the loop goes on without the
// file and the exit code tells of it at the end.
void ReportLogFailure(CommandContext& context, Engine& engine, const LoopOptions& options,
                      LoopRun& run) {
    if (!options.request.writeToFile || run.logFailed) {
        return;
    }
    if (const std::optional<int> writeError = engine.LoopFileError()) {
        run.logFailed = true;
        PrintError(context.err, "cannot write '" + options.request.filePath +
                                    "': " + std::strerror(*writeError) +
                                    "; the loop goes on without the file");
    }
}

// The exit code of a loop that has ended, with its error line.
int LoopExit(CommandContext& context, SensorSession& sensor, const LoopOptions& options,
             const LoopRun& run, EngineSession::Outcome outcome) {
    if (run.fileFailed) {
        PrintError(context.err, "cannot create '" + options.request.filePath +
                                    "': " + std::strerror(run.createError));
        return kExitFileNotWritten;
    }
    if (run.stalled) {
        PrintError(context.err, "the sensor module of channel " + options.channelText +
                                    " gives no values (no answer, or only error answers)");
        return kExitExchangeFailed;
    }
    // Ctrl-C or SIGTERM is how a loop without --count ends: no error.
    if (outcome == EngineSession::Outcome::kInterrupted) {
        EndInterruptedLine(context.err);
        return run.logFailed ? kExitFileNotWritten : kExitOk;
    }
    if (outcome != EngineSession::Outcome::kCompleted) {
        return ReportSensorOutcome(sensor.Session(), outcome, "the calibration loop");
    }
    if (!CalibrationConfirmed(sensor.GetEngine(), options)) {
        PrintError(context.err, "the sensor module did not confirm the calibration");
        return kExitExchangeFailed;
    }
    return run.logFailed ? kExitFileNotWritten : kExitOk;
}

}  // namespace

int RunLoop(CommandContext& context, const CommandArgs& args) {
    LoopOptions options;
    std::string error;
    if (!ParseLoopOptions(args, options, error)) {
        PrintError(context.err, error);
        return kExitUsage;
    }
    SensorStart start;
    if (const int exit = start.OpenSession(context, options.channel)) {
        return exit;
    }
    SensorSession& sensor = start.Sensor();
    Engine& engine = sensor.GetEngine();
    if (const int exit = ApplySensorRules(context, sensor, options)) {
        return exit;
    }
    const bool json = args.Has("--json");
    // Three cycles without a point (and the selection and a calibration): the module gives
    // nothing.
    const std::size_t stallSteps = 3 * StepsPerCycle(options) + 2;
    LoopRun run;
    const auto outcome = sensor.Session().Run(
        [&](Engine& e) {
            if (!e.SetLoopRequest(options.request)) {
                return false;
            }
            run.createError = errno;
            run.fileFailed = options.request.writeToFile && !e.IsLoopFileOpen();
            return !options.calibration || e.WriteSensorValue(*options.calibration);
        },
        [&](const Notification& notification) {
            if (run.fileFailed) {
                return false;
            }
            if (notification.code == kSensorStateChanged && ++run.stepsSincePoint > stallSteps) {
                run.stalled = true;
                return false;
            }
            if (notification.code != kPointListChanged) {
                return true;
            }
            const auto last = engine.CopyLastPoints(1);
            if (last.empty()) {
                return true;
            }
            run.stepsSincePoint = 0;
            ReportLogFailure(context, engine, options, run);
            if (json) {
                PrintJsonLine(context.out, PointJson(options, last.front()));
            } else {
                context.out << PointLine(options, last.front()) << std::endl;
            }
            return !options.count || ++run.points < *options.count;
        });
    ReportLogFailure(context, engine, options, run);
    engine.StopLoopFile();
    return LoopExit(context, sensor, options, run, outcome);
}

}  // namespace kavrim::cli
