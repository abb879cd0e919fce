// SPDX-License-Identifier: GPL-3.0-or-later
// "sensor read", "sensor reread", "sensor get" and "sensor log": what a sensor module reports,
// read as the sensor parameter page, the calibration page and the sensor-type panels read it.
#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/CommandTable.h"
#include "cli/EngineCommands.h"
#include "cli/ExitCode.h"
#include "cli/SensorAnswerJson.h"
#include "cli/SensorArguments.h"
#include "cli/SensorSession.h"
#include "cli/SensorStart.h"
#include "cli/SensorText.h"
#include "core/base/AtomicFile.h"
#include "core/base/Cp1251.h"
#include "core/base/NumberText.h"
#include "core/calibration/IntlogFile.h"
#include "core/sensorproto/SensorCodeNames.h"
#include "core/sensorproto/SensorCommandText.h"
#include "core/sensorproto/SensorFaults.h"
#include "core/sensorproto/SensorReadCodes.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/SensorProfileFromRead.h"

namespace kavrim::cli {
namespace {

using Json = nlohmann::ordered_json;

// The code as kavrim-cli takes it: "TH2" for the two-value form.
std::string TypedCode(const SensorRead& read) {
    // Only TH, RH and R0 get the suffix. Another parameter keeps its plain code even when its read
    // brings two values.
    const bool twoValueForm = read.values == 2 && (read.parameter == SensorParameter::TH ||
                                                   read.parameter == SensorParameter::RH ||
                                                   read.parameter == SensorParameter::R0);
    return std::string(CodeOf(read.parameter)) + (twoValueForm ? "2" : "");
}

// Gives null for a read without an answer, an array of texts for values, and an object with
// "fault" and "messages" for an error answer. The texts go in as strings here, without the
// TextValueJson step that SensorAnswerJson applies.
Json OutcomeJson(const ReadOutcome& outcome) {
    if (!outcome.valid) {
        return nullptr;
    }
    if (!outcome.fault) {
        return outcome.texts;
    }
    Json messages = Json::array();
    const std::string flags = outcome.texts.empty() ? "" : outcome.texts.front();
    for (const std::string_view message : FaultMessages(ParseFaultFlags(flags))) {
        messages.push_back(message);
    }
    return {{"fault", flags}, {"messages", messages}};
}

// What was read of the channel as a profile in the page's format, both sensor groups checked and
// no detector group: written back with "sensor write", it leaves the module and the channel
// record as they were.
bool SaveReadProfile(CommandContext& context, const std::string& path, const SensorState& sensor,
                     const DeviceState& device, std::int32_t channel) {
    ParameterProfile profile;
    profile.wrSensor = true;
    profile.wrModbus = true;
    profile.deviceGroups.fill(false);
    // `channel` is the zero-based index, so CHANNEL 2 fills slot 1. The other slots keep what a
    // new ParameterProfile holds.
    profile.sensors[static_cast<std::size_t>(channel)] =
        SensorProfileFromRead(sensor, device, channel);
    if (!SaveProfileFile(path, profile)) {
        // The reason in the message comes from errno, so no other call that may set it should come
        // between the failed save and this line.
        PrintError(context.err, "cannot write '" + path + "': " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

// Reads the module's parameters together with the detector's record of the channel and shows both.
// Each failing step returns its own exit code, and the printing comes last.
int RunSensorRead(CommandContext& context, const CommandArgs& args) {
    SensorStart start;
    if (const int exit = start.Open(context, args)) {
        return exit;
    }
    const auto& parsed = start.Parsed();
    SensorSession& sensor = start.Sensor();
    const std::int32_t channel = parsed->channel;
    const auto outcome = sensor.Session().Run(
        [channel](Engine& engine) { return engine.ReadSensorParameters(channel); });
    if (outcome != EngineSession::Outcome::kCompleted) {
        return ReportSensorOutcome(sensor.Session(), outcome,
                                   "reading " + ModuleOfChannel(*parsed));
    }
    // Both states are copied once after the run. The saved profile and the printed fields are made
    // from the same copies, so they agree with each other.
    const SensorState state = sensor.GetEngine().CopySensorState();
    const DeviceState device = sensor.GetEngine().CopyDeviceState();
    // A completed run may still have brought no valid field. SensorFieldsJson leaves invalid
    // fields out, so an empty object means that the module gave nothing, which counts as a failed
    // exchange.
    const Json fields = SensorFieldsJson(state);
    if (fields.empty()) {
        PrintError(context.err, ModuleOfChannel(*parsed) + " did not answer");
        return kExitExchangeFailed;
    }
    const auto slot = static_cast<std::size_t>(channel);
    // The channel record may be missing although the module answered. JSON then shows null for it,
    // and the text form leaves its lines out.
    const bool recordValid = device.channelRecordValid[slot];
    // Saved before anything is printed, so a path that cannot be written ends the command with an
    // error line and no output.
    if (const auto path = parsed->options.Value("--save-profile")) {
        if (!SaveReadProfile(context, *path, state, device, channel)) {
            return kExitFileNotWritten;
        }
    }
    if (parsed->options.Has("--json")) {
        const Json json = {
            {"channel", channel + 1},
            {"sensor", fields},
            {"channel_record",
             recordValid ? ChannelRecordJson(device.channelRecords[slot]) : Json(nullptr)}};
        // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; the default
        // handler would throw from dump().
        context.out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        return kExitOk;
    }
    PrintSensorFields(context.out, state);
    if (recordValid) {
        PrintChannelRecord(context.out, device.channelRecords[slot]);
    }
    return kExitOk;
}

// Has the engine re-read the module, then shows its type and the outcome of each read that
// RereadReads lists for that type.
int RunSensorReread(CommandContext& context, const CommandArgs& args) {
    SensorStart start;
    if (const int exit = start.Open(context, args)) {
        return exit;
    }
    const auto& parsed = start.Parsed();
    SensorSession& sensor = start.Sensor();
    const std::int32_t channel = parsed->channel;
    const auto outcome =
        sensor.Session().Run([channel](Engine& engine) { return engine.RereadSensor(channel); });
    // Copied before the outcome is checked, because the choice of error line below depends on what
    // a failed run still brought.
    const SensorState state = sensor.GetEngine().CopySensorState();
    // A failed run with valid common data but no sensor type means that the detector was read and
    // the module's type was not. Without the common data, ReportSensorOutcome adds its hint about
    // the channel mask instead.
    if (outcome == EngineSession::Outcome::kFailed && !state.sensorType.valid &&
        sensor.GetEngine().CopyDeviceState().commonValid) {
        PrintError(context.err, ModuleOfChannel(*parsed) + " did not answer its type (@RRKS)");
        return kExitExchangeFailed;
    }
    if (outcome != EngineSession::Outcome::kCompleted) {
        return ReportSensorOutcome(sensor.Session(), outcome,
                                   "re-reading " + ModuleOfChannel(*parsed));
    }
    const std::string type = Cp1251ToUtf8(state.sensorType.text);
    if (parsed->options.Has("--json")) {
        Json values = Json::object();
        // The reads depend on the type that was just read, and the text output below walks the
        // same list. A read without an answer keeps its place, as null here and as "-" in the
        // text. TypedCode gives the one-value and two-value forms of a parameter different keys,
        // so neither overwrites the other.
        for (const SensorRead& read : RereadReads(state.Type())) {
            values[TypedCode(read)] = OutcomeJson(OutcomeOfRead(state, read));
        }
        const Json json = {{"channel", channel + 1}, {"type", type}, {"values", values}};
        context.out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        return kExitOk;
    }
    context.out << "type: " << type << '\n';
    for (const SensorRead& read : RereadReads(state.Type())) {
        PrintNamedOutcome(context.out, TypedCode(read), OutcomeOfRead(state, read));
    }
    return kExitOk;
}

// Looks the code up between Parse and OpenSession, so an unknown code is refused without opening
// the link. One typed code may stand for several reads, whose texts are joined into a single
// answer in list order.
int RunSensorGet(CommandContext& context, const CommandArgs& args) {
    SensorStart start;
    if (const int exit = start.Parse(context, args)) {
        return exit;
    }
    const auto& parsed = start.Parsed();
    const std::string& code = parsed->words.front();
    const std::vector<SensorRead> reads = ReadsOfTypedCode(code);
    if (reads.empty()) {
        PrintError(context.err, "'" + code + "' is no parameter code that a module reads");
        return kExitUsage;
    }
    if (const int exit = start.OpenSession(context)) {
        return exit;
    }
    SensorSession& sensor = start.Sensor();
    const auto outcome =
        sensor.Session().Run([&](Engine& engine) { return engine.ReadSensorValues(reads); });
    if (outcome != EngineSession::Outcome::kCompleted) {
        return ReportSensorOutcome(sensor.Session(), outcome, "reading " + code);
    }
    const int channelNumber = parsed->channel + 1;
    const SensorState state = sensor.GetEngine().CopySensorState();
    // Starts as a valid answer without a fault or texts, ready to be appended to. Two reads that
    // bring "1" and "2" end as the texts "1" and "2", which PrintOutcome shows as "1,2".
    ReadOutcome all{true, false, {}};
    for (const SensorRead& read : reads) {
        const ReadOutcome one = OutcomeOfRead(state, read);
        // One unanswered read fails the whole command, and values that earlier reads brought are
        // not printed.
        if (!one.valid) {
            PrintError(context.err,
                       ModuleOfChannel(*parsed) + " did not answer " + ReadRequest(read.parameter));
            return kExitExchangeFailed;
        }
        // An error answer replaces the values gathered so far and ends the loop. If the first read
        // brought "12.5" and the second a fault, only the fault is shown.
        if (one.fault) {
            all = one;
            break;
        }
        all.texts.insert(all.texts.end(), one.texts.begin(), one.texts.end());
    }
    // A fault is still an answer from the module, so it is printed like values and the exit code
    // stays kExitOk.
    if (parsed->options.Has("--json")) {
        PrintJson(context.out, SensorAnswerJson(channelNumber, code, all));
        return kExitOk;
    }
    PrintOutcome(context.out, all);
    return kExitOk;
}

namespace {

// The internal log as --json prints it: the channel, the logged quantities' names (null where
// a quantity has none) and each record's values.
Json IntlogJson(std::int32_t channelNumber, const std::vector<std::string_view>& nameList,
                const SensorIntlog& log) {
    Json json = {{json_key::kChannel, channelNumber}};
    Json columns = Json::array();
    // RunSensorLog passes an empty name for a quantity without one. The null keeps its position,
    // so the names still line up with the values of each record.
    for (const std::string_view name : nameList) {
        columns.push_back(name.empty() ? Json(nullptr) : Json(name));
    }
    json["names"] = columns;
    Json records = Json::array();
    for (const auto& record : log) {
        Json values = Json::array();
        for (const std::string& text : record.texts) {
            values.push_back(TextValueJson(Cp1251ToUtf8(text)));
        }
        records.push_back(values);
    }
    json[json_key::kRecords] = records;
    return json;
}

// One line a record: its number, then its values.
void PrintIntlogRecords(std::ostream& out, const SensorIntlog& log) {
    // Records are numbered from 1. The first one, with the texts "5" and "7", prints as "1;5;7".
    for (std::size_t i = 0; i < log.size(); ++i) {
        out << i + 1;
        for (const std::string& text : log[i].texts) {
            out << ';' << Cp1251ToUtf8(text);
        }
        out << '\n';
    }
}

}  // namespace

// Fetches the module's internal log, prints it and, with --csv, also writes it to a file. The
// values that describe the log are read first and the log itself second, over the same session.
int RunSensorLog(CommandContext& context, const CommandArgs& args) {
    SensorStart start;
    if (const int exit = start.Parse(context, args)) {
        return exit;
    }
    // Found before the log is read, not after.
    if (const auto csv = start.Parsed()->options.Value("--csv");
        csv && !CanWriteFileAtomically(*csv)) {
        PrintError(context.err, "cannot write '" + *csv + "': " + std::strerror(errno));
        return kExitFileNotWritten;
    }
    if (const int exit = start.OpenSession(context)) {
        return exit;
    }
    const auto& parsed = start.Parsed();
    SensorSession& sensor = start.Sensor();
    // What the file's first lines name: the type, the PID coefficients, the logged quantities.
    const std::vector<SensorRead> header = {{SensorParameter::KS, 1, false},
                                            {SensorParameter::PI, 3, false},
                                            {SensorParameter::LP, 4, false}};
    // The outcome of this run is not checked. If the values do not come, the quantities stay
    // unnamed and the log is still requested.
    sensor.Session().Run([&](Engine& engine) { return engine.ReadSensorValues(header); });
    // Taken before the log is started; the column names and the CSV file are both made from this
    // copy.
    const SensorState state = sensor.GetEngine().CopySensorState();

    const auto outcome =
        sensor.Session().Run([](Engine& engine) { return engine.StartSensorLog(); });
    if (outcome == EngineSession::Outcome::kFailed) {
        PrintError(context.err, ModuleOfChannel(*parsed) +
                                    " did not give its internal log (no answer to @WCL1, or "
                                    "the log does not end)");
        return kExitExchangeFailed;
    }
    if (outcome != EngineSession::Outcome::kCompleted) {
        return ReportSensorOutcome(sensor.Session(), outcome, "reading the internal log");
    }
    const SensorIntlog log = sensor.GetEngine().CopyIntlog();
    // Builds a heading that fits the record lines: "#" stands over the number, and a quantity
    // without a name leaves its column empty. With X as the only name, in first place, it reads
    // "#;X;;".
    std::string names = "#";
    std::vector<std::string_view> nameList;
    bool named = false;
    for (std::size_t i = 0; i < 3; ++i) {
        // The texts are indexed only when the field is valid. The name depends on the module's
        // type as well as on the integer that the text starts with.
        const auto name =
            state.intlogParameters.valid
                ? IntlogParameterName(state.Type(), LeadingInteger(state.intlogParameters.texts[i]))
                : std::nullopt;
        named = named || name.has_value();
        names += ";" + std::string(name.value_or(""));
        nameList.push_back(name.value_or(""));
    }
    // The file comes in addition to the printed log. It is written first, so a failure here ends
    // the command before any output.
    if (const auto csv = parsed->options.Value("--csv");
        csv && !WriteIntlogFile(*csv, log, state)) {
        PrintError(context.err, "cannot write '" + *csv + "': " + std::strerror(errno));
        return kExitFileNotWritten;
    }
    if (parsed->options.Has("--json")) {
        PrintJson(context.out, IntlogJson(parsed->channel + 1, nameList, log));
        return kExitOk;
    }
    // With no known name at all the heading line is dropped and the records stand alone, while the
    // JSON form keeps its "names" array, filled with nulls.
    if (named) {
        context.out << names << '\n';
    }
    PrintIntlogRecords(context.out, log);
    return kExitOk;
}

}  // namespace kavrim::cli
