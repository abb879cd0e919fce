// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>

#include "cli/EngineCommands.h"
#include "cli/EngineSession.h"
#include "cli/ExitCode.h"
#include "cli/Interrupt.h"
#include "cli/JsonOutput.h"
#include "core/base/ByteOrder.h"
#include "core/journals/JournalTime.h"
#include "core/measurements/BatteryStateText.h"
#include "core/measurements/ChannelStateText.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/sensors/ConcentrationFormat.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"

namespace kavrim::cli {
namespace {

// Runs live monitoring and turns each poll's DeviceState into one text line or one JSON line.
// RunMonitor opens an engine session, starts the optional measurement log and then the
// measurements; its notification handler copies the device state and hands it to PollLine or
// PollJson. Both formatters apply the same validity checks, so a reading that is missing becomes
// "-" in text and null in JSON. Readings stay raw 32-bit patterns until FloatText or FloatJson
// converts them, which lets kAbsentValue be matched exactly.
std::string FloatText(std::uint32_t bits) {
    return bits == kAbsentValue ? "-" : FormatConcentration(FloatFromBits(bits));
}

// One poll as a line: time, each polled channel with its reading and state, then the
// environment and the battery.
std::string PollLine(const DeviceState& state) {
    std::string line = FormatJournalTime(static_cast<std::uint32_t>(std::time(nullptr)));
    // The channel count comes from the common record, so while that is not valid no channel is
    // listed and the line holds the time, plus the environment if it was read.
    const int polled = state.commonValid ? PolledChannelCount(state.common) : 0;
    for (int i = 0; i < polled; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const ChannelRecord& record = state.channelRecords[slot];
        const bool recordValid = state.channelRecordValid[slot];
        line += "  | " + std::to_string(i + 1) + ": ";
        if (recordValid) {
            line += std::string(SubstanceFormula(static_cast<int>(
                        layout::LoadField(record, layout::channel_record::kSubstance)))) +
                    " ";
        }
        // Without valid statuses the status counts as 0, so neither the disabled nor the faulty
        // bit hides a value that was read.
        const std::uint8_t status = state.channelStatusValid ? state.channelStatus[slot] : 0;
        const bool hasValue = state.channelValuesValid &&
                              (status & (kChannelDisabled | kChannelSensorFaulty)) == 0 &&
                              state.channelValues[slot] != kAbsentValue;
        line += hasValue ? FloatText(state.channelValues[slot]) : "-";
        // The unit is a field of the channel record, so a value whose record is not valid is shown
        // as a bare number.
        if (hasValue && recordValid) {
            line += " " + std::string(UnitDisplayText(static_cast<int>(
                              layout::LoadField(record, layout::channel_record::kDisplayUnit))));
        }
        if (const std::string text = ChannelStateText(status); !text.empty()) {
            line += " (" + text + ")";
        }
    }
    // The environment is valid or not as a block, but each of its three readings can still be
    // absent and then shows as "-".
    if (state.environmentValid) {
        line += "  | " + FloatText(state.temperature) + " град.C, " + FloatText(state.humidity) +
                "%, " + FloatText(state.pressure) + " кПа, " +
                BatteryStateText(state.batteryState, state.batteryCharge) + ", " +
                std::to_string(state.batteryVoltage) + " мВ";
    }
    return line;
}

Json FloatJson(std::uint32_t bits) {
    return bits == kAbsentValue ? Json(nullptr) : NumberJson(FloatFromBits(bits));
}

// The same poll as one line of JSON Lines.
Json PollJson(const DeviceState& state) {
    Json channels = Json::array();
    const int polled = state.commonValid ? PolledChannelCount(state.common) : 0;
    for (int i = 0; i < polled; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const ChannelRecord& record = state.channelRecords[slot];
        const bool recordValid = state.channelRecordValid[slot];
        const std::uint8_t status = state.channelStatusValid ? state.channelStatus[slot] : 0;
        // The same test as in PollLine; change both together, or the text and JSON outputs will
        // disagree on which channels have a reading.
        const bool hasValue = state.channelValuesValid &&
                              (status & (kChannelDisabled | kChannelSensorFaulty)) == 0 &&
                              state.channelValues[slot] != kAbsentValue;
        Json channel = Json::object();
        channel[json_key::kChannel] = i + 1;
        channel[json_key::kSubstance] =
            recordValid ? Json(SubstanceFormula(static_cast<int>(
                              layout::LoadField(record, layout::channel_record::kSubstance))))
                        : Json(nullptr);
        channel[json_key::kValue] = hasValue ? FloatJson(state.channelValues[slot]) : Json(nullptr);
        channel[json_key::kUnit] = recordValid
                                       ? Json(UnitDisplayText(static_cast<int>(layout::LoadField(
                                             record, layout::channel_record::kDisplayUnit))))
                                       : Json(nullptr);
        const std::string text = ChannelStateText(status);
        channel[json_key::kState] = text.empty() ? Json(nullptr) : Json(text);
        channels.push_back(channel);
    }
    Json json = Json::object();
    json[json_key::kTime] = TimeJson(std::time(nullptr));
    json[json_key::kChannels] = channels;
    // These keys are left out when the environment is not valid, unlike the channel fields, which
    // stay present with null. A reader of the JSON has to allow for both forms.
    if (state.environmentValid) {
        json["temperature"] = FloatJson(state.temperature);
        json["humidity"] = FloatJson(state.humidity);
        json["pressure"] = FloatJson(state.pressure);
        json["battery"] = {
            {json_key::kState, BatteryStateText(state.batteryState, state.batteryCharge)},
            {"voltage_mv", state.batteryVoltage}};
    }
    return json;
}

}  // namespace

int RunMonitor(CommandContext& context, const CommandArgs& options) {
    long count = -1;  // until Ctrl-C
    if (const auto text = options.Value("--count")) {
        // The upper limit keeps the cast to long below from overflowing even where long has 32
        // bits.
        const auto number = ParseNumber(*text, std::numeric_limits<std::int32_t>::max());
        // Zero is refused because the handler prints before it compares: a count of 0 would still
        // give one line.
        if (!number || *number == 0) {
            PrintError(context.err, "--count takes a number above 0, not '" + *text + "'");
            return kExitUsage;
        }
        count = static_cast<long>(*number);
    }
    EngineSession session(context.err);
    if (!session.Open(context.link, context.trace)) {
        return kExitLinkFailed;
    }
    Engine& engine = session.GetEngine();
    const std::optional<std::string> csv = options.Value("--csv");
    // The log is started before the measurements, so a file that cannot be created ends the
    // command before any poll is printed.
    if (csv && !engine.StartMeasurementLog(*csv)) {
        PrintError(context.err, "cannot create '" + *csv + "': " + std::strerror(errno));
        return kExitFileNotWritten;
    }
    // A log line that cannot be written (a full disk) is said once; monitoring goes on without
    // the file and the exit code tells of it at the end.
    bool logFailed = false;
    // Once logFailed is set the engine is not asked again, which keeps the message to a single
    // one. The flag also decides the exit code after the loop.
    const auto reportLogFailure = [&] {
        if (csv && !logFailed) {
            if (const std::optional<int> error = engine.MeasurementLogError()) {
                logFailed = true;
                PrintError(context.err, "cannot write '" + *csv + "': " + std::strerror(*error) +
                                            "; monitoring goes on without the file");
            }
        }
    };
    const bool json = options.Has("--json");
    long polls = 0;
    bool listEmptied = false;
    // The first callback starts the measurements; the second gets the notifications and returns
    // true to go on or false to end the run.
    const auto outcome = session.Run([](Engine& e) { return e.StartMeasurements(); },
                                     [&](const Notification& notification) {
                                         if (notification.code != kPointListChanged) {
                                             return true;
                                         }
                                         // The first one is the point list emptied before any poll.
                                         if (!listEmptied) {
                                             // Only the first kPointListChanged is swallowed; each
                                             // later one is printed and counted as a poll.
                                             listEmptied = true;
                                             return true;
                                         }
                                         reportLogFailure();
                                         // The whole line is formatted from this one copy, so its
                                         // channels and environment belong to the same snapshot.
                                         const DeviceState state = engine.CopyDeviceState();
                                         if (json) {
                                             PrintJsonLine(context.out, PollJson(state));
                                         } else {
                                             // std::endl flushes each line, so a reader at the
                                             // other end of a pipe sees a poll as soon as it is
                                             // printed.
                                             context.out << PollLine(state) << std::endl;
                                         }
                                         // With --count 3 polls becomes 1, 2 and 3 after the
                                         // successive lines, and 3 < 3 ends the run after exactly
                                         // three. Without --count the first test is already true,
                                         // so polls is not incremented and cannot overflow.
                                         return count < 0 || ++polls < count;
                                     });
    // Asks once more before the log is stopped, to catch a write error that came after the check
    // made at the last poll.
    reportLogFailure();
    engine.StopMeasurementLog();
    // Ctrl-C or SIGTERM is how monitoring without --count ends: no error.
    if (outcome == EngineSession::Outcome::kInterrupted) {
        EndInterruptedLine(context.err);
        return logFailed ? kExitFileNotWritten : kExitOk;
    }
    const int exit = session.Report(outcome, "monitoring");
    // A failed log replaces only kExitOk; if the session itself failed, its own code is kept.
    return exit == kExitOk && logFailed ? kExitFileNotWritten : exit;
}

}  // namespace kavrim::cli
