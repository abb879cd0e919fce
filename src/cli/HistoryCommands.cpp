// SPDX-License-Identifier: GPL-3.0-or-later
// The history commands: what the service history holds, read from its file alone.
#include <ostream>

#include "cli/CliHistory.h"
#include "cli/CommandTable.h"
#include "cli/EngineCommands.h"
#include "cli/ExitCode.h"
#include "cli/HistoryJson.h"
#include "core/base/AtomicFile.h"
#include "core/base/NumberText.h"
#include "core/journals/EventMessages.h"
#include "core/journals/JournalContent.h"
#include "core/journals/JournalCsv.h"
#include "core/journals/JournalTime.h"
#include "core/journals/MeJournalRows.h"

namespace kavrim::cli {
namespace {

// Answers the history commands from the service history file alone, without a link to a detector.
// Each command first opens the history through OpenHistory, which prints the reason for a failure
// itself, so the caller only has to return kExitUsage. It then queries the history and either
// prints text lines as it goes or collects a JSON array that is printed once after the loop, so
// that --json gives a single document. The text helpers below are shared between the commands,
// while the JSON objects come from HistoryJson. context.history is used without a null check, so
// it has to be set before a command runs.
std::unique_ptr<ServiceHistory> OpenHistory(CommandContext& context) {
    std::string error;
    auto history = ServiceHistory::Open(context.history->File(), error, false);
    if (!history) {
        PrintError(context.err, error);
    }
    return history;
}

// An empty field is printed as "?", so that a line keeps its columns when a value is not known.
std::string Text(const std::string& text) {
    return text.empty() ? "?" : text;
}

// Tells two gaps apart: "-" means that the whole side was not recorded, "concentration ?" that the
// side exists but its concentration does not. With concentration 50 and a value V1 of 0.4 the text
// is "concentration 50.000 V1 0.400".
std::string SideText(const std::optional<CalibrationSide>& side) {
    if (!side) {
        return "-";
    }
    std::string text =
        "concentration " + (side->concentration ? FormatFixed(*side->concentration, 3) : "?");
    for (const CalibrationValue& value : side->values) {
        text += " " + value.name + " " + FormatFixed(value.value, 3);
    }
    return text;
}

// Writes one line without indentation, so that PrintCard can put its own in front. The reason for
// a failed calibration is not part of the line; it appears only in CalibrationJson, under
// "failure".
void PrintCalibration(std::ostream& out, const CalibrationRecord& c) {
    out << FormatJournalTime(static_cast<std::uint32_t>(c.time)) << "  " << c.detectorSerial
        << "  channel " << c.channel << "  " << Text(c.sensorType) << " " << Text(c.sensorSerial)
        << "  " << c.point << " " << FormatFixed(c.value, 3) << "  " << (c.ok ? "ok" : "failed")
        << "  as found: " << SideText(c.asFound) << "  as left: " << SideText(c.asLeft) << "  "
        << c.technician << '\n';
}

// Serves both as a line of the detector list and as the first line of a card. The due date is
// derived from the verification date, so the two "?" appear together when that date was never
// read.
std::string DetectorLine(const HistoryDetector& d, const HistorySettings& settings) {
    const auto due = VerificationDue(d, settings);
    return d.serial + "  firmware " + Text(d.firmware) + "  last seen " +
           FormatJournalTime(static_cast<std::uint32_t>(d.lastSeen)) + "  verified " +
           (d.verificationDate ? DateText(*d.verificationDate) : "?") + ", due " +
           (due ? DateText(static_cast<std::uint32_t>(*due)) : "?");
}

// The section headings are printed even when their lists are empty; only the parameters at the end
// depend on there being a snapshot.
void PrintCard(std::ostream& out, const DetectorCard& card, const HistorySettings& settings) {
    const HistoryDetector& d = card.detector;
    out << DetectorLine(d, settings) << '\n'
        << "DevEUI " << Text(d.devEui) << ", measuring module firmware " << Text(d.moduleFirmware)
        << ", first seen " << FormatJournalTime(static_cast<std::uint32_t>(d.firstSeen)) << '\n';
    out << "\nsensors:\n";
    for (const HistorySensor& s : card.sensors) {
        out << "  channel " << s.channel << "  " << s.sensorType << " " << Text(s.sensorSerial)
            << "  " << Text(s.substance) << " " << s.range << "  last seen "
            << FormatJournalTime(static_cast<std::uint32_t>(s.lastSeen)) << '\n';
    }
    // The loop does not sort. The order this heading promises is the order in which the card holds
    // its calibrations.
    out << "\ncalibrations, newest first:\n";
    for (const CalibrationRecord& c : card.calibrations) {
        out << "  ";
        PrintCalibration(out, c);
    }
    out << "\nsensitivity (C2 - C1) / (V2 - V1):\n";
    for (const SensorSensitivity& s : card.sensitivity) {
        // back() needs at least one point, so a sensor without points must not be in this list.
        // Only the last point is shown, with its change since the first. By the formula in the
        // heading, concentrations 0 and 50 at 0.4 and 2.0 give 50 / 1.6, printed as 31.2500.
        const SensitivityPoint& last = s.points.back();
        out << "  channel " << s.channel << "  " << s.sensorType << " " << Text(s.sensorSerial)
            << "  " << FormatFixed(last.sensitivity, 4) << "  change since the first "
            << FormatFixed(last.change, 4) << " over " << s.points.size() << " calibrations\n";
    }
    out << "\njournal archive: " << card.archive.events << " events, " << card.archive.measurements
        << " measurement records\n";
    // Failed clears are listed too: one that was meant for both journals ends in "events
    // measurements (failed)".
    for (const JournalClearRecord& clear : card.clears) {
        out << "  cleared " << FormatJournalTime(static_cast<std::uint32_t>(clear.time))
            << (clear.events ? " events" : "") << (clear.measurements ? " measurements" : "")
            << (clear.ok ? "" : " (failed)") << '\n';
    }
    // The profile is written as it was stored and nothing follows it, so the output ends the way
    // the profile does.
    if (card.lastSnapshot) {
        out << "\nparameters as read "
            << FormatJournalTime(static_cast<std::uint32_t>(card.lastSnapshot->time)) << ":\n"
            << card.lastSnapshot->profile;
    }
}

// The archived measurement journal of a detector: to a CSV file, as JSON or as text lines.
int ShowArchivedMeasurements(CommandContext& context, ServiceHistory& history,
                             const std::string& serial, bool json,
                             const std::optional<std::string>& csv) {
    // Both containers are filled whatever the output will be: content feeds the CSV file and the
    // text lines, list feeds the JSON.
    SensorMeJournalContent content;
    Json list = Json::array();
    for (const ArchivedMeasurement& m : history.ArchivedMeasurements(serial)) {
        // The archive can hold records that the measurement journal does not show. Filtering here,
        // before the output is chosen, keeps CSV, JSON and text to the same set of records. The
        // same false goes to the CSV writer and the row builder and has to stay the same in all
        // three.
        if (ShownInMeJournal(m.record, false)) {
            content.push_back(m.record);
            list.push_back(MeasurementRecordJson(m));
        }
    }
    // The file takes precedence: with both --csv and --json only the file is written and nothing
    // goes to the output.
    if (csv) {
        if (!SaveMeJournalCsv(*csv, content, false, JournalOrder::NewestFirst)) {
            PrintError(context.err, "cannot write '" + *csv + "'");
            return kExitFileNotWritten;
        }
    } else if (json) {
        PrintJson(context.out, list);
    } else {
        // A row with the channel cells A and B and the coordinates P becomes "time;A;B;P", with
        // the coordinates always last.
        for (const MeJournalRow& row : BuildMeJournalRows(content, false)) {
            context.out << FormatJournalTime(row.time);
            for (const std::string& cell : row.channels) {
                context.out << ';' << cell;
            }
            context.out << ';' << row.coordinates << '\n';
        }
    }
    return kExitOk;
}

// The archived event journal of a detector: to a CSV file, as JSON or as text lines.
int ShowArchivedEvents(CommandContext& context, ServiceHistory& history, const std::string& serial,
                       bool json, const std::optional<std::string>& csv) {
    // Unlike the measurements, archived events are taken without a filter.
    SensorJournalContent content;
    Json list = Json::array();
    for (const ArchivedEvent& event : history.ArchivedEvents(serial)) {
        content.push_back(event.record);
        list.push_back(EventRecordJson(event));
    }
    if (csv) {
        if (!SaveEventJournalCsv(*csv, content, JournalOrder::NewestFirst)) {
            PrintError(context.err, "cannot write '" + *csv + "'");
            return kExitFileNotWritten;
        }
    } else if (json) {
        PrintJson(context.out, list);
    } else {
        for (const ModbusJournalRecord& record : content) {
            context.out << EventJournalTimeText(record) << ';' << EventJournalMessage(record)
                        << '\n';
        }
    }
    return kExitOk;
}

}  // namespace

// An empty history is no error: the text output is then empty, the JSON output is an empty array,
// and the exit code is kExitOk.
int RunHistoryDetectors(CommandContext& context, const CommandArgs& options) {
    const auto history = OpenHistory(context);
    if (!history) {
        return kExitUsage;
    }
    const HistorySettings& settings = context.history->Settings();
    Json json = Json::array();
    for (const HistoryDetector& detector : history->Detectors()) {
        if (options.Has("--json")) {
            json.push_back(DetectorJson(detector, settings));
        } else {
            context.out << DetectorLine(detector, settings) << '\n';
        }
    }
    if (options.Has("--json")) {
        PrintJson(context.out, json);
    }
    return kExitOk;
}

// A serial number the history does not know ends with kExitUsage, the same code as a history that
// cannot be opened; only the message tells them apart.
int RunHistoryShow(CommandContext& context, const CommandArgs& options) {
    const auto history = OpenHistory(context);
    if (!history) {
        return kExitUsage;
    }
    // at(0) throws when there is no positional argument, so the command line must have been
    // checked for the serial number before this runs.
    const std::string& serial = options.Positional().at(0);
    const auto card = history->Card(serial);
    if (!card) {
        PrintError(context.err, "no detector " + serial + " in the service history");
        return kExitUsage;
    }
    if (options.Has("--json")) {
        PrintJson(context.out, CardJson(*card, context.history->Settings()));
    } else {
        PrintCard(context.out, *card, context.history->Settings());
    }
    return kExitOk;
}

// Has two modes. With --due it lists sensors whose calibration falls due, otherwise the recorded
// calibrations; the serial number narrows either list and may be left out.
int RunHistoryCalibrations(CommandContext& context, const CommandArgs& options) {
    const auto history = OpenHistory(context);
    if (!history) {
        return kExitUsage;
    }
    // An empty serial stands for all detectors. It is held by value because the "" branch creates
    // a temporary string.
    const std::string serial = options.Positional().empty() ? "" : options.Positional()[0];
    const bool json = options.Has("--json");
    if (const auto dueText = options.Value("--due")) {
        // The limit of 36500 days is 100 years of 365 days and keeps the later cast to int exact.
        // The test below is for a missing value, so a parsed 0 is accepted.
        const std::optional<std::uint32_t> days = ParseNumber(*dueText, 36500);
        if (!days) {
            PrintError(context.err, "--due takes a number of days, not '" + *dueText + "'");
            return kExitUsage;
        }
        Json list = Json::array();
        // The history is asked for all detectors, counted from the present time, and the serial
        // number is applied inside the loop.
        for (const CalibrationDue& due : history->CalibrationsDue(
                 std::time(nullptr), context.history->Settings().calibrationIntervalDays,
                 static_cast<int>(*days))) {
            if (!serial.empty() && due.detectorSerial != serial) {
                continue;
            }
            if (json) {
                list.push_back(DueJson(due));
            } else {
                context.out << due.detectorSerial << "  channel " << due.channel << "  "
                            << Text(due.sensorType) << " " << Text(due.sensorSerial)
                            << "  last calibrated "
                            << FormatJournalTime(static_cast<std::uint32_t>(due.last.time))
                            << ", due " << FormatJournalTime(static_cast<std::uint32_t>(due.due))
                            << '\n';
            }
        }
        if (json) {
            PrintJson(context.out, list);
        }
        return kExitOk;
    }
    // Only the serial number is set; the other fields of the query keep their defaults.
    CalibrationQuery query;
    query.detectorSerial = serial;
    Json list = Json::array();
    for (const CalibrationRecord& calibration : history->Calibrations(query)) {
        if (json) {
            list.push_back(CalibrationJson(calibration));
        } else {
            PrintCalibration(context.out, calibration);
        }
    }
    if (json) {
        PrintJson(context.out, list);
    }
    return kExitOk;
}

// The event journal is the default and --measurements selects the other one. The history opened
// here has to outlive the call it is passed to by reference.
int RunHistoryJournal(CommandContext& context, const CommandArgs& options) {
    const auto history = OpenHistory(context);
    if (!history) {
        return kExitUsage;
    }
    const std::string& serial = options.Positional().at(0);
    const bool json = options.Has("--json");
    const auto csv = options.Value("--csv");
    if (options.Has("--measurements")) {
        return ShowArchivedMeasurements(context, *history, serial, json, csv);
    }
    return ShowArchivedEvents(context, *history, serial, json, csv);
}

// Everything is collected in memory and the file is written last, so a history that cannot be
// opened leaves an existing export untouched.
int RunHistoryExport(CommandContext& context, const CommandArgs& options) {
    const auto history = OpenHistory(context);
    if (!history) {
        return kExitUsage;
    }
    const HistorySettings& settings = context.history->Settings();
    Json detectors = Json::array();
    for (const HistoryDetector& detector : history->Detectors()) {
        const auto card = history->Card(detector.serial);
        // A detector without a card is left out, and the export still succeeds.
        if (!card) {
            continue;
        }
        Json json = CardJson(*card, settings);
        Json events = Json::array();
        for (const ArchivedEvent& event : history->ArchivedEvents(detector.serial)) {
            events.push_back(EventRecordJson(event));
        }
        Json measurements = Json::array();
        // No ShownInMeJournal filter here, unlike the journal command: the export keeps every
        // archived record. One that yields no row appears with its time and an empty cells array.
        for (const ArchivedMeasurement& m : history->ArchivedMeasurements(detector.serial)) {
            measurements.push_back(MeasurementRecordJson(m));
        }
        // The two journals are added to the card's own object, so an exported detector has the
        // keys of "show --json" plus these two.
        json["event_journal"] = events;
        json["measurement_journal"] = measurements;
        detectors.push_back(json);
    }
    // The replace handler below makes dump() write a replacement character for invalid UTF-8
    // instead of throwing, so one damaged text does not stop the whole export.
    const std::string& path = options.Positional().at(0);
    // Replaced in one step: a failed export never leaves half a file in place of a good one.
    if (!WriteFileAtomically(path, Json{{"detectors", detectors}}.dump(
                                       2, ' ', false, Json::error_handler_t::replace) +
                                       "\n")) {
        PrintError(context.err, "cannot write '" + path + "'");
        return kExitFileNotWritten;
    }
    return kExitOk;
}

}  // namespace kavrim::cli
