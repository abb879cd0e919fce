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

// One run of the loop: its points on stdout, and how it ended.
class LoopRun {
  public:
    LoopRun(CommandContext& context, const LoopOptions& options, Engine& engine, bool json)
        : context_(context),
          options_(options),
          engine_(engine),
          json_(json),
          // Three cycles without a point (and the selection and a calibration): the module
          // gives nothing.
          stallSteps_(3 * StepsPerCycle(options) + 2) {}

    // Sets the loop going, with the calibration asked for; false when it did not start.
    bool Start(Engine& e) {
        if (!e.SetLoopRequest(options_.request)) {
            return false;
        }
        createError_ = errno;
        fileFailed_ = options_.request.writeToFile && !e.IsLoopFileOpen();
        return !options_.calibration || e.WriteSensorValue(*options_.calibration);
    }

    // Prints each new point; false when the loop is to stop.
    bool OnNotification(const Notification& notification) {
        if (fileFailed_) {
            return false;
        }
        if (notification.code == kSensorStateChanged && ++stepsSincePoint_ > stallSteps_) {
            stalled_ = true;
            return false;
        }
        if (notification.code != kPointListChanged) {
            return true;
        }
        const auto last = engine_.CopyLastPoints(1);
        if (last.empty()) {
            return true;
        }
        stepsSincePoint_ = 0;
        ReportLogFailure();
        if (json_) {
            PrintJsonLine(context_.out, PointJson(options_, last.front()));
        } else {
            context_.out << PointLine(options_, last.front()) << std::endl;
        }
        return !options_.count || ++points_ < *options_.count;
    }

    // Closes the loop file; the exit code of the run.
    int Finish(EngineSession& session, EngineSession::Outcome outcome) {
        ReportLogFailure();
        engine_.StopLoopFile();
        if (fileFailed_) {
            PrintError(context_.err, "cannot create '" + options_.request.filePath +
                                         "': " + std::strerror(createError_));
            return kExitFileNotWritten;
        }
        if (stalled_) {
            PrintError(context_.err, "the sensor module of channel " + options_.channelText +
                                         " gives no values (no answer, or only error answers)");
            return kExitExchangeFailed;
        }
        // Ctrl-C or SIGTERM is how a loop without --count ends: no error.
        if (outcome == EngineSession::Outcome::kInterrupted) {
            EndInterruptedLine(context_.err);
            return logFailed_ ? kExitFileNotWritten : kExitOk;
        }
        if (outcome != EngineSession::Outcome::kCompleted) {
            return ReportSensorOutcome(session, outcome, "the calibration loop");
        }
        if (!CalibrationConfirmed(engine_, options_)) {
            PrintError(context_.err, "the sensor module did not confirm the calibration");
            return kExitExchangeFailed;
        }
        return logFailed_ ? kExitFileNotWritten : kExitOk;
    }

  private:
    // A log line that cannot be written (a full disk) is said once; the loop goes on without
    // the file and the exit code tells of it at the end.
    void ReportLogFailure() {
        if (!options_.request.writeToFile || logFailed_) {
            return;
        }
        if (const std::optional<int> writeError = engine_.LoopFileError()) {
            logFailed_ = true;
            PrintError(context_.err, "cannot write '" + options_.request.filePath +
                                         "': " + std::strerror(*writeError) +
                                         "; the loop goes on without the file");
        }
    }

    CommandContext& context_;
    const LoopOptions& options_;
    Engine& engine_;
    const bool json_;
    const std::size_t stallSteps_;
    long points_ = 0;
    std::size_t stepsSincePoint_ = 0;
    bool fileFailed_ = false;
    int createError_ = 0;
    bool stalled_ = false;
    bool logFailed_ = false;
};

}  // namespace

int RunLoop(CommandContext& context, const CommandArgs& args) {
    LoopOptions options;
    std::string error;
    if (!ParseLoopOptions(args, options, error)) {
        PrintError(context.err, error);
        return kExitUsage;
    }
    SensorSession sensor(context.err);
    if (const int exit = sensor.Open(context.link, context.trace, options.channel)) {
        return exit;
    }
    if (const int exit = ApplySensorRules(context, sensor, options)) {
        return exit;
    }
    LoopRun loop(context, options, sensor.GetEngine(), args.Has("--json"));
    const auto outcome = sensor.Session().Run(
        [&](Engine& e) { return loop.Start(e); },
        [&](const Notification& notification) { return loop.OnNotification(notification); });
    return loop.Finish(sensor.Session(), outcome);
}

}  // namespace kavrim::cli
