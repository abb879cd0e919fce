// SPDX-License-Identifier: GPL-3.0-or-later
// "sensor set", "sensor calibrate", "sensor write" and "sensor factory": what changes a sensor
// module, as the sensor-type panels, the calibration panels and the sensor parameter page do it.
#include <ostream>

#include "cli/CommandTable.h"
#include "cli/DeviceWriteOptions.h"
#include "cli/EngineCommands.h"
#include "cli/ExitCode.h"
#include "cli/SensorAnswerJson.h"
#include "cli/SensorArguments.h"
#include "cli/SensorSession.h"
#include "cli/SensorStart.h"
#include "cli/SensorText.h"
#include "core/base/Cp1251.h"
#include "core/device/DeviceWriteItems.h"
#include "core/sensorproto/SensorCodeNames.h"
#include "core/sensorproto/SensorParameters.h"
#include "core/sensorproto/SensorWriteCodes.h"
#include "core/settings/SensorProfileWrite.h"

namespace kavrim::cli {
namespace {

using Json = nlohmann::ordered_json;

// The values a write code takes: five for the coefficients, else its command's.
std::size_t ValuesOf(const SensorWriteCode& entry) {
    // This is the number of values that the user has to type; RunSensorSet compares it exactly.
    return entry.kind == SensorWriteKind::kCoefficients ? 5 : entry.write.valuesSent;
}

// What --as-found reads around a calibration: before it the module's type, its concentration
// and the point's values, after it the concentration and the point's values again.
std::vector<SensorRead> AsFoundReads(std::int32_t code, bool before) {
    using P = SensorParameter;
    std::vector<SensorRead> reads;
    // Four is the longest list: KS, DT and the two values of one calibration point.
    reads.reserve(4);
    const auto read = [&](P parameter) {
        // Each read asks for one value and takes from InfoOf whether the parameter has an error
        // answer.
        reads.push_back({parameter, 1, InfoOf(parameter).errorAnswer});
    };
    if (before) {
        read(P::KS);
    }
    read(P::DT);
    // A code that belongs to neither point adds nothing here, so it reads KS and DT before the
    // write and DT alone after it.
    if (code == kCalibratePoint1Code) {
        read(P::V1);
        read(P::C1);
    } else if (code == kCalibratePoint2Code) {
        read(P::V2);
        read(P::C2);
    }
    return reads;
}

// Runs WriteSensorValue with `values` and prints what the module answered; exit 3 when any of
// its writes was not confirmed.
int WriteAndPrint(CommandContext& context, const SensorArguments& args, std::int32_t code,
                  const std::vector<std::string>& values, const std::string& what) {
    SensorWriteRequest request;
    request.code = code;
    // The bound on both sizes keeps the index inside the request. Slots for which no value was
    // given stay as the new request has them. The texts are converted because the link to the
    // module uses Windows-1251.
    for (std::size_t i = 0; i < values.size() && i < request.values.size(); ++i) {
        request.values[i] = Utf8ToCp1251(values[i]);
    }
    // --as-found: the detector read first (the service history learns which detector this
    // is), and the module's values read before and after the calibration.
    const bool asFound = args.options.Has("--as-found");
    const auto readDetector = [](EngineSession& session) {
        return session.Run([](Engine& engine) { return engine.ReadDeviceParameters(); }) ==
               EngineSession::Outcome::kCompleted;
    };
    // The session is opened here because the callers have only parsed their arguments. As a local
    // object it switches the pass-through off again on each return below.
    SensorSession sensor(context.err);
    // The detector is read through beforeAccess, that is, before the pass-through goes on. Without
    // --as-found the function is empty and Open skips it.
    if (const int exit = sensor.Open(context.link, context.trace, args.channel,
                                     asFound ? std::function(readDetector) : nullptr)) {
        if (asFound && exit == kExitExchangeFailed) {
            PrintError(context.err, "the detector could not be read before the calibration");
        }
        return exit;
    }
    const auto readAround = [&](bool before) {
        return sensor.Session().Run(
            [&](Engine& engine) { return engine.ReadSensorValues(AsFoundReads(code, before)); });
    };
    // A failed read ends the command before the write, so with --as-found nothing is calibrated
    // unless the values before it were obtained.
    if (asFound) {
        const auto outcome = readAround(true);
        if (outcome != EngineSession::Outcome::kCompleted) {
            return ReportSensorOutcome(sensor.Session(), outcome, "reading " + what + " as found");
        }
    }
    const auto outcome = sensor.Session().Run(
        [&request](Engine& engine) { return engine.WriteSensorValue(request); });
    if (outcome != EngineSession::Outcome::kCompleted) {
        return ReportSensorOutcome(sensor.Session(), outcome, "writing " + what);
    }
    // The write has completed by now, so a missing history record gives only a warning and leaves
    // the exit code alone. The recorder may be null, hence the check before LastSkipped.
    if (const HistoryRecorder* recorder = sensor.Session().Recorder();
        recorder != nullptr && !recorder->LastSkipped().empty()) {
        context.err << "kavrim-cli: warning: not recorded in the service history: "
                    << recorder->LastSkipped() << " (--as-found reads it)\n";
    }
    // The answer is taken before the read after it changes the sensor state.
    const SensorState answeredState = sensor.GetEngine().CopySensorState();
    if (asFound) {
        // A failure here returns before the answer is printed, although the write itself has
        // already been carried out.
        const auto after = readAround(false);
        if (after != EngineSession::Outcome::kCompleted) {
            return ReportSensorOutcome(sensor.Session(), after, "reading " + what + " as left");
        }
    }
    const SensorState& state = answeredState;
    ReadOutcome answered{true, false, {}};
    bool confirmed = true;
    // Planning the same request again gives the writes whose answers have to be looked up, and
    // their texts are joined in that order. A single write without a valid answer turns
    // `confirmed` false for good.
    for (const PlannedSensorWrite& planned : PlanSensorWrites(request)) {
        const ReadOutcome one = OutcomeOfWrite(state, planned.write);
        confirmed = confirmed && one.valid;
        answered.texts.insert(answered.texts.end(), one.texts.begin(), one.texts.end());
        if (!one.valid) {
            answered.texts.resize(answered.texts.size() + planned.write.valuesAnswered);
        }
    }
    if (!confirmed) {
        PrintError(context.err, ModuleOfChannel(args) + " did not confirm " + what +
                                    " (a wrong calibration password, a value it does not take, "
                                    "or no answer)");
        return kExitExchangeFailed;
    }
    if (args.options.Has("--json")) {
        // words.front() is the code or point as the user typed it, for example "R02", and the
        // channel is turned back into its number from 1.
        PrintJson(context.out, SensorAnswerJson(args.channel + 1, args.words.front(), answered));
        return kExitOk;
    }
    PrintOutcome(context.out, answered);
    return kExitOk;
}

// Loads or saves the module's factory settings; a module that does not take the password is a
// failure.
int RunFactoryCommand(CommandContext& context, const CommandArgs& args, bool load) {
    SensorStart start;
    if (const int exit = start.Open(context, args)) {
        return exit;
    }
    const auto& parsed = start.Parsed();
    SensorSession& sensor = start.Sensor();
    const std::int32_t channel = parsed->channel;
    // Both operations take the zero-based channel and differ only in the engine call and in the
    // texts below.
    const auto outcome = sensor.Session().Run([channel, load](Engine& engine) {
        return load ? engine.LoadFactorySettings(channel) : engine.SaveFactorySettings(channel);
    });
    // With valid common data the detector was read, so the error line names the module and the
    // password that this operation needs. Other outcomes go to ReportSensorOutcome.
    if (outcome == EngineSession::Outcome::kFailed &&
        sensor.GetEngine().CopyDeviceState().commonValid) {
        PrintError(context.err,
                   ModuleOfChannel(*parsed) +
                       (load ? " did not load its factory settings (a wrong manufacturer "
                               "password, KAVRIM_MANUFACTURER_PASSWORD, or no answer)"
                             : " did not save its factory settings (a wrong calibration "
                               "password, KAVRIM_CALIBRATION_PASSWORD, or no answer)"));
        return kExitExchangeFailed;
    }
    // A completed run passes through here as well, so its exit code also comes from the session's
    // Report.
    return ReportSensorOutcome(
        sensor.Session(), outcome,
        load ? "loading the factory settings" : "saving the factory settings");
}

// One entry of the report that "sensor write" prints: the item's name and the status that the
// engine recorded for it.
struct ItemOutcome {
    std::string name;
    std::int32_t status = kNotAttempted;
};

}  // namespace

// Checks the code and the number of values before any link is opened, then leaves the exchange and
// the output to WriteAndPrint.
int RunSensorSet(CommandContext& context, const CommandArgs& args) {
    SensorStart start;
    if (const int exit = start.Parse(context, args)) {
        return exit;
    }
    const auto& parsed = start.Parsed();
    const std::string& code = parsed->words.front();
    const std::optional<std::int32_t> writeCode = WriteCodeOfTypedCode(code);
    const SensorWriteCode* entry = writeCode ? FindSensorWriteCode(*writeCode) : nullptr;
    // WriteAndPrint looks for the confirmation in the sensor state. A code whose answer is not
    // stored there is therefore refused in the same way as an unknown one.
    if (entry == nullptr || !entry->write.storesAnswer) {
        PrintError(context.err, "'" + code + "' is no parameter code that a module writes");
        return kExitUsage;
    }
    // The first word is the code and the rest are its values, so the words "TH" and "5" leave one
    // value, "5".
    const std::vector<std::string> values(parsed->words.begin() + 1, parsed->words.end());
    if (values.size() != ValuesOf(*entry)) {
        PrintError(context.err, code + " takes " + std::to_string(ValuesOf(*entry)) + " value(s)");
        return kExitUsage;
    }
    return WriteAndPrint(context, *parsed, *writeCode, values, code);
}

// Translates the name of a calibration point into a write code and hands over to WriteAndPrint. A
// name that is not in the table falls through the loop to the usage error.
int RunSensorCalibrate(CommandContext& context, const CommandArgs& args) {
    SensorStart start;
    if (const int exit = start.Parse(context, args)) {
        return exit;
    }
    const auto& parsed = start.Parsed();
    struct Calibration {
        std::string_view point;
        std::int32_t code;
        bool needsValue;
    };
    static constexpr Calibration kCalibrations[] = {
        {"C1", 3, true}, {"C2", 4, true}, {"R0", 33, true}, {"R02", 35, true}, {"BB", 19, false}};
    const std::string& point = parsed->words.front();
    // The whole name has to match, so "R02" is not taken for "R0".
    for (const Calibration& calibration : kCalibrations) {
        if (calibration.point != point) {
            continue;
        }
        // Checked here, before WriteAndPrint opens the link; only BB may stand without a value.
        if (calibration.needsValue && parsed->words.size() < 2) {
            PrintError(context.err, point + " needs the VALUE (concentration or temperature)");
            return kExitUsage;
        }
        // The bridge balance is a trigger: its one value is "1".
        const std::string value =
            parsed->words.size() > 1 ? parsed->words[1] : std::string(kTrigger);
        return WriteAndPrint(context, *parsed, calibration.code, {value}, point);
    }
    PrintError(context.err, "'" + point + "' is none of C1, C2, R0, R02, BB");
    return kExitUsage;
}

// What the write asked for, each with its outcome.
std::vector<ItemOutcome> WrittenItems(const SensorWriteBuild& build,
                                      const DeviceWriteResult& result, std::size_t slot) {
    // Lists just the items that the build asked to write, so an item that was left out does not
    // show up as not attempted.
    std::vector<ItemOutcome> items;
    if (build.record.items[kAnalyteCodeItem].write) {
        items.push_back({"analyte_code", result.status[kAnalyteCodeItem]});
    }
    if (build.record.items[kMeasurementUnitItem].write) {
        items.push_back({"measurement_unit", result.status[kMeasurementUnitItem]});
    }
    // The channel records have consecutive item numbers, one for each slot: CHANNEL 3 is slot 2
    // and finds its status at kItemChannelRecord0 + 2.
    if (build.request.writeChannelRecord[slot]) {
        items.push_back({"channel_record", result.status[kItemChannelRecord0 + slot]});
    }
    return items;
}

// One line per item, or with `json` one object: {"ok": ..., "items": [{"name", "outcome"}]}.
void PrintWrittenItems(std::ostream& out, const std::vector<ItemOutcome>& items, bool ok,
                       bool json) {
    if (json) {
        Json list = Json::array();
        for (const ItemOutcome& item : items) {
            list.push_back({{"name", item.name}, {"outcome", WriteStatusText(item.status)}});
        }
        out << Json{{"ok", ok}, {"items", list}}.dump(2) << '\n';
        return;
    }
    for (const ItemOutcome& item : items) {
        out << item.name << ": " << WriteStatusText(item.status) << '\n';
    }
}

// Loads the profile, reads the channel, builds the write from both and sends it, then reports item
// by item. The order matters: the profile is checked before the link opens, and each return ahead
// of WriteSensorParameters leaves the module's parameters unwritten.
int RunSensorWrite(CommandContext& context, const CommandArgs& args) {
    SensorStart start;
    if (const int exit = start.Parse(context, args)) {
        return exit;
    }
    const auto& parsed = start.Parsed();
    ParameterProfile profile;
    std::string error;
    const ProfileUse use{false, static_cast<std::size_t>(parsed->channel),
                         parsed->options.Has("--allow-defaults")};
    if (!LoadWriteProfile(parsed->words.front(), use, profile, error)) {
        PrintError(context.err, error);
        return kExitUsage;
    }
    if (const int exit = start.OpenSession(context)) {
        return exit;
    }
    SensorSession& sensor = start.Sensor();
    const std::int32_t channel = parsed->channel;
    Engine& engine = sensor.GetEngine();
    // As the page does: the write is built on what the read of the channel brought, a read that
    // retries over a lossy link.
    engine.SetRetryEveryRead(true);
    // A failed read is not reported at once. Its outcome goes into the basis, and
    // SensorWritePossible decides whether enough was read for this profile.
    auto outcome =
        sensor.Session().Run([channel](Engine& e) { return e.ReadSensorParameters(channel); });
    // The basis holds pointers to these two copies, so they have to live until the write is built.
    const SensorState lastSensor = engine.CopySensorState();
    const DeviceState lastDevice = engine.CopyDeviceState();
    // The module counts as read only when the run completed and its type is valid; one without the
    // other is not enough.
    const SensorWriteBasis basis{
        outcome == EngineSession::Outcome::kCompleted && lastSensor.sensorType.valid, &lastSensor,
        &lastDevice};
    if (!SensorWritePossible(profile, basis, channel)) {
        // Tells two cases apart. A profile that checks WrSensor or WrModbus failed for want of
        // data from the link, which is an exchange error; one that checks neither is a usage
        // error.
        const bool asksForSomething = profile.wrSensor || profile.wrModbus;
        PrintError(context.err,
                   asksForSomething
                       ? ModuleOfChannel(*parsed) +
                             " or its channel record could not be read (answers lost or refused); "
                             "nothing was written"
                       : "the profile checks neither WrSensor nor WrModbus; nothing was written");
        return asksForSomething ? kExitExchangeFailed : kExitUsage;
    }
    const SensorWriteBuild build = BuildSensorWrite(profile, channel, basis);
    // The build can still refuse a profile that passed the check above. Nothing has been sent for
    // writing at this point.
    if (build.refusal != SensorWriteRefusal::kNone) {
        PrintError(context.err,
                   std::string(SensorWriteRefusalText(build.refusal)) + "; nothing was written");
        return kExitUsage;
    }
    // From here on `outcome` describes the write and no longer the read.
    outcome = sensor.Session().Run(
        [&](Engine& e) { return e.WriteSensorParameters(channel, build.record, build.request); });

    // Collected whatever the outcome was, so that after a broken-off run the report still shows
    // the status of each requested item.
    const std::vector<ItemOutcome> items =
        WrittenItems(build, engine.CopyWriteResult(), static_cast<std::size_t>(channel));
    bool ok = outcome == EngineSession::Outcome::kCompleted;
    // Success needs a completed run and kWritten for each item. Two written items and one with
    // another status give false.
    for (const ItemOutcome& item : items) {
        ok = ok && item.status == kWritten;
    }
    // Printed ahead of the error checks, so with --json the object appears, with "ok" false, even
    // when the command then fails.
    PrintWrittenItems(context.out, items, ok, parsed->options.Has("--json"));
    if (outcome == EngineSession::Outcome::kFailed) {
        PrintError(context.err,
                   "the detector did not answer the identification or refused the "
                   "device password (KAVRIM_DEVICE_PASSWORD)");
        return kExitExchangeFailed;
    }
    if (outcome != EngineSession::Outcome::kCompleted) {
        return sensor.Session().Report(outcome, "writing " + ModuleOfChannel(*parsed));
    }
    // The run may complete although a single item was not written. That still ends with the exit
    // code of a failed exchange.
    if (!ok) {
        PrintError(context.err,
                   "the sensor module or the detector refused or did not confirm an "
                   "item");
        return kExitExchangeFailed;
    }
    return kExitOk;
}

int RunSensorFactoryLoad(CommandContext& context, const CommandArgs& args) {
    return RunFactoryCommand(context, args, true);
}

int RunSensorFactorySave(CommandContext& context, const CommandArgs& args) {
    return RunFactoryCommand(context, args, false);
}

}  // namespace kavrim::cli
