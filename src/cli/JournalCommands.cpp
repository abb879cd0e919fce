// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/CliHistory.h"
#include "cli/EngineCommands.h"
#include "cli/EngineSession.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/Progress.h"
#include "core/base/AtomicFile.h"
#include "core/history/HistoryContinuations.h"
#include "core/journals/EventMessages.h"
#include "core/journals/JournalContent.h"
#include "core/journals/JournalCsv.h"
#include "core/journals/JournalRecords.h"
#include "core/journals/JournalTime.h"
#include "core/journals/MeJournalRows.h"
#include "core/sensors/Units.h"

namespace kavrim::cli {
namespace {

// Reads one journal with progress; false with the exit code when it did not work.
template <typename StartRead, typename CopyProgress>
bool ReadJournal(CommandContext& context, EngineSession& session, const std::string& what,
                 StartRead start, std::uint32_t progressCode, CopyProgress copyProgress,
                 int& exit) {
    // Open prints its own message, so only the exit code is set here. On success exit is left as
    // the caller set it.
    if (!session.Open(context.link, context.trace)) {
        exit = kExitLinkFailed;
        return false;
    }
    // Created once the link is open, so a failed Open leaves nothing but its own message.
    Progress progress(context.err, what);
    Engine& engine = session.GetEngine();
    // Run returns only when the operation has ended, so the callback may hold references to the
    // local variables here. It returns true throughout, because false would stop the read.
    const auto outcome = session.Run(start, [&](const Notification& notification) {
        if (notification.code == progressCode) {
            // The notification serves only as a signal; the counts are fetched from the engine,
            // through a function that differs between the two journals.
            const JournalProgress state = copyProgress(engine);
            progress.Update(state.recordsRead, state.recordsToRead);
            // Kept up to date for Report: a read interrupted after 40 of 200 records then says "40
            // of 200 records read".
            session.SetDoneNote(std::to_string(state.recordsRead) + " of " +
                                std::to_string(state.recordsToRead) + " records read");
        }
        return true;
    });
    // Has to come before Report, which writes to the same error stream, so that the progress
    // display is done before the message.
    progress.Finish();
    if (outcome != EngineSession::Outcome::kCompleted) {
        exit = session.Report(outcome, what);
        return false;
    }
    return true;
}

// With the service history on, the read starts with the serial number, so that its records
// are archived under the detector; with --new it takes only what the archive does not hold.
// False (with the exit code) for --new without the history.
bool PlanJournalRead(CommandContext& context, const CommandArgs& options, HistoryJournal journal,
                     JournalReadRequest& request, int& exit) {
    const bool onlyNew = options.Has("--new");
    // context.history may be null, so it is tested before it is asked whether it is enabled.
    const bool recording = context.history != nullptr && context.history->Enabled();
    if (onlyNew && !recording) {
        // Refused before any link is opened. Without an archive there is nothing to compare with,
        // so "new" would have no meaning.
        PrintError(context.err, "--new needs the service history, which is off");
        exit = kExitUsage;
        return false;
    }
    request.readSerialNumber = recording;
    if (onlyNew) {
        std::string error;
        // A history that does not open is no reason to give up: request.continuations keeps its
        // default, the message says that the whole journal is read, and the function still returns
        // true.
        if (auto history = ServiceHistory::Open(context.history->File(), error)) {
            // No detector is named here, because the plan is made before the link is opened; the
            // serial number is known only once the read has started.
            request.continuations = JournalContinuations(*history, journal);
        } else {
            PrintError(context.err,
                       "the service history cannot be read, so the whole journal "
                       "is read: " +
                           error);
        }
    }
    return true;
}

// The records the read added to the archive (--new), newest first; nullopt when the archive
// did not take them, and then every record read.
std::optional<HistoryRecorder::JournalAddition> NewRecords(CommandContext& context,
                                                           EngineSession& session) {
    // Flush comes first, so that the recorder is asked only after the pending records have been
    // handed to the archive. context.history needs no null check, since PlanJournalRead refuses
    // --new without it.
    context.history->Flush();
    HistoryRecorder* recorder = session.Recorder();
    auto addition = recorder != nullptr ? recorder->LastJournalAddition() : std::nullopt;
    // An addition that holds no records is a valid answer, meaning that nothing was new. Only a
    // missing one leads to the message and to printing everything read.
    if (!addition) {
        PrintError(context.err,
                   "the service history did not take the records, so all that "
                   "were read are printed");
    }
    return addition;
}

// The keys match those of EventRecordJson, which prints the same records from the archive.
Json EventsJson(const SensorJournalContent& content) {
    Json records = Json::array();
    for (const ModbusJournalRecord& record : content) {
        records.push_back({{json_key::kTime, TimeJson(EventJournalTime(record))},
                           {json_key::kCode, record.code},
                           {json_key::kMessage, EventJournalMessage(record)}});
    }
    return records;
}

// The marker for "no position" is a bit pattern, so it is compared before the bits are read as a
// float. Any other pattern is converted: 0x42480000 becomes 50.0.
Json CoordinateJson(std::uint32_t bits) {
    return bits == kAbsentValue ? Json(nullptr) : NumberJson(FloatFromBits(bits));
}

// One object per record as the detector keeps them (up to four channels each).
Json MeasurementsJson(const SensorMeJournalContent& content, bool thresholdsOnly) {
    Json records = Json::array();
    for (const ModbusMeJournalRecord& record : content) {
        // Collected per record, and the record is added even if no channel remains, so its time
        // and position are still printed with an empty channels array.
        Json channels = Json::array();
        for (int slot = 0; slot < ModbusMeJournalRecord::kSlots; ++slot) {
            const int channel = me_journal::ChannelOfSlot(record, slot);
            const std::optional<float> reading = me_journal::Reading(record, slot);
            const std::uint32_t marks = me_journal::ThresholdMarks(record, slot);
            // Leaves out slots with a channel beyond the journal's range, slots without a reading
            // and, with --thresholds-only, slots without marks. Of two slots with readings and
            // marks 0 and 2, that option keeps only the second.
            if (channel >= kMeJournalChannels || !reading || (thresholdsOnly && marks == 0)) {
                continue;
            }
            // Channels are counted from 0 in the record and from 1 in the output, as on the
            // detector's other listings.
            channels.push_back(
                {{json_key::kChannel, channel + 1},
                 {json_key::kValue, NumberJson(*reading)},
                 {json_key::kUnit, UnitDisplayText(me_journal::SlotUnitCode(record, slot))},
                 {"threshold_marks", marks}});
        }
        records.push_back({{json_key::kTime, TimeJson(record.time)},
                           {json_key::kChannels, channels},
                           {"latitude", CoordinateJson(record.latitude)},
                           {"longitude", CoordinateJson(record.longitude)},
                           {"glonass", me_journal::PositionFromGlonass(record)}});
    }
    return records;
}

// The records of `measurements` the measurement journal shows.
SensorMeJournalContent ShownMeasurements(const std::vector<ArchivedMeasurement>& measurements,
                                         bool thresholdsOnly) {
    // The archive's addition has not been through the filter that CopySensorMeJournalContent
    // applies to a fresh read, so it is applied here to give --new the same selection.
    SensorMeJournalContent content;
    for (const ArchivedMeasurement& m : measurements) {
        if (ShownInMeJournal(m.record, thresholdsOnly)) {
            content.push_back(m.record);
        }
    }
    return content;
}

// The measurement journal read: to a CSV file (--csv), as JSON (--json) or as text lines.
int ShowMeasurements(CommandContext& context, const CommandArgs& options,
                     const SensorMeJournalContent& content, bool thresholdsOnly) {
    // Tested before --json, so with both options only the file is written.
    if (const auto csv = options.Value("--csv")) {
        if (!SaveMeJournalCsv(*csv, content, thresholdsOnly, JournalOrder::NewestFirst)) {
            // errno is read right after the failed save; another call in between could replace the
            // reason.
            PrintError(context.err, "cannot write '" + *csv + "': " + std::strerror(errno));
            return kExitFileNotWritten;
        }
        return kExitOk;
    }
    if (options.Has("--json")) {
        PrintJson(context.out, MeasurementsJson(content, thresholdsOnly));
        return kExitOk;
    }
    // The option is needed again although the records are already filtered, because a record that
    // stays may have channels without threshold marks.
    for (const MeJournalRow& row : BuildMeJournalRows(content, thresholdsOnly)) {
        context.out << FormatJournalTime(row.time);
        for (const std::string& cell : row.channels) {
            context.out << ';' << cell;
        }
        context.out << ';' << row.coordinates << '\n';
    }
    return kExitOk;
}

// A --csv file that cannot be written is found before the read, which takes minutes over
// Bluetooth, and not after it.
bool OutputWritable(CommandContext& context, const CommandArgs& options) {
    const auto csv = options.Value("--csv");
    // Without --csv there is nothing to test and the result is true. The file can still become
    // unwritable during the read, so the result of the save is checked as well.
    if (csv && !CanWriteFileAtomically(*csv)) {
        PrintError(context.err, "cannot write '" + *csv + "': " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

// The options and the output file are checked before the session is created, so a command that
// cannot succeed does not disturb the detector. exit is set by the helper that fails and returned
// unchanged.
int RunJournalEvents(CommandContext& context, const CommandArgs& options) {
    JournalReadRequest request;
    int exit = kExitOk;
    if (!PlanJournalRead(context, options, HistoryJournal::kEvents, request, exit)) {
        return exit;
    }
    if (!OutputWritable(context, options)) {
        return kExitFileNotWritten;
    }
    EngineSession session(context.err);
    const bool read = ReadJournal(
        context, session, "reading the event journal",
        [&](Engine& engine) { return engine.ReadEventJournal(request); }, kEventJournalProgress,
        [](Engine& engine) { return engine.CopyEventJournalProgress(); }, exit);
    if (!read) {
        return exit;
    }
    // The buffer belongs to the engine and is meant to be used inside the callback, so the lambda
    // returns a copy that the rest of the function can keep.
    SensorJournalContent content =
        session.GetEngine().WithRecords([](const EngineRecords& records) {
            return CopySensorJournalContent(records.eventJournal.buffer);
        });
    // The records read are replaced by those the archive added: of 50 read and 8 added, 8 are
    // printed. If the archive gave no answer, content stays as it is and all 50 are printed.
    if (options.Has("--new")) {
        if (const auto addition = NewRecords(context, session)) {
            content.clear();
            for (const ArchivedEvent& event : addition->events) {
                content.push_back(event.record);
            }
        }
    }
    // Also reached when --new found nothing, so the file is written on that path too and does not
    // keep the records of an earlier run.
    if (const auto csv = options.Value("--csv")) {
        if (!SaveEventJournalCsv(*csv, content, JournalOrder::NewestFirst)) {
            PrintError(context.err, "cannot write '" + *csv + "': " + std::strerror(errno));
            return kExitFileNotWritten;
        }
        return kExitOk;
    }
    if (options.Has("--json")) {
        PrintJson(context.out, EventsJson(content));
        return kExitOk;
    }
    for (const ModbusJournalRecord& record : content) {
        context.out << EventJournalTimeText(record) << ';' << EventJournalMessage(record) << '\n';
    }
    return kExitOk;
}

// Follows the same order as RunJournalEvents. thresholdsOnly is not part of the request: it
// selects what is shown, not what is read from the detector.
int RunJournalMeasurements(CommandContext& context, const CommandArgs& options) {
    const bool thresholdsOnly = options.Has("--thresholds-only");
    JournalReadRequest request;
    int exit = kExitOk;
    if (!PlanJournalRead(context, options, HistoryJournal::kMeasurements, request, exit)) {
        return exit;
    }
    if (!OutputWritable(context, options)) {
        return kExitFileNotWritten;
    }
    EngineSession session(context.err);
    const bool read = ReadJournal(
        context, session, "reading the measurement journal",
        [&](Engine& engine) { return engine.ReadMeasurementJournal(request); }, kMeJournalProgress,
        [](Engine& engine) { return engine.CopyMeJournalProgress(); }, exit);
    if (!read) {
        return exit;
    }
    SensorMeJournalContent content =
        session.GetEngine().WithRecords([&](const EngineRecords& records) {
            return CopySensorMeJournalContent(records.meJournal.buffer, thresholdsOnly);
        });
    // As with the events, content keeps the full read when the archive has no addition to give.
    if (options.Has("--new")) {
        if (const auto addition = NewRecords(context, session)) {
            content = ShownMeasurements(addition->measurements, thresholdsOnly);
        }
    }
    return ShowMeasurements(context, options, content, thresholdsOnly);
}

namespace {

// With the service history on, what the chosen journals hold and the archive does not is read
// into it before the clear (only those records, as --new reads them). False when that did not
// work: the journal is then not cleared, since its records would be lost.
bool ArchiveBeforeClear(CommandContext& context, EngineSession& session, HistoryJournal journal,
                        int& exit) {
    // ReadJournal is not used here, because it would open the link again; the session is already
    // open and is needed afterwards for the clear. The serial number is requested without a test,
    // since the caller comes here only with the history enabled.
    JournalReadRequest request;
    request.readSerialNumber = true;
    std::string error;
    // A failed open is not reported at this point. The request then has no continuations, and the
    // check of the addition below decides whether the journal may be cleared.
    if (auto history = ServiceHistory::Open(context.history->File(), error)) {
        request.continuations = JournalContinuations(*history, journal);
    }
    const bool events = journal == HistoryJournal::kEvents;
    const std::string what =
        events ? "archiving the event journal" : "archiving the measurement journal";
    Progress progress(context.err, what);
    Engine& engine = session.GetEngine();
    const std::uint32_t progressCode = events ? kEventJournalProgress : kMeJournalProgress;
    const auto outcome = session.Run(
        [&](Engine& e) {
            return events ? e.ReadEventJournal(request) : e.ReadMeasurementJournal(request);
        },
        [&](const Notification& notification) {
            // The engine keeps separate progress for the two journals, so the code to wait for and
            // the copy function have to belong to the same one.
            if (notification.code == progressCode) {
                const JournalProgress state =
                    events ? engine.CopyEventJournalProgress() : engine.CopyMeJournalProgress();
                progress.Update(state.recordsRead, state.recordsToRead);
            }
            return true;
        });
    if (outcome != EngineSession::Outcome::kCompleted) {
        exit = session.Report(outcome, what);
        return false;
    }
    // The records have to be in the archive before the clear is allowed, so pending writes are
    // finished before the recorder is asked.
    context.history->Flush();
    HistoryRecorder* recorder = session.Recorder();
    // A completed read is not enough; the archive must have confirmed it. An addition without
    // records counts as confirmation, as when the archive already held everything.
    if (recorder == nullptr || !recorder->LastJournalAddition()) {
        PrintError(context.err,
                   "the service history did not take the journal's records, so it "
                   "is not cleared (--no-history clears without archiving)");
        // The exchange itself worked, but the command ends with this code because the detector's
        // journal was left uncleared.
        exit = kExitExchangeFailed;
        return false;
    }
    return true;
}

}  // namespace

// The steps run on one session: open the link, archive the chosen journals if the history is on,
// then clear them.
int RunJournalClear(CommandContext& context, const CommandArgs& options) {
    const bool events = options.Has("--events");
    const bool measurements = options.Has("--measurements");
    // Nothing is cleared by default, and the choice is demanded before the link is opened.
    if (!events && !measurements) {
        PrintError(context.err, "choose the journals to clear: --events, --measurements or both");
        return kExitUsage;
    }
    EngineSession session(context.err);
    if (!session.Open(context.link, context.trace)) {
        return kExitLinkFailed;
    }
    // With the history off or absent the journals are cleared without a copy being kept.
    if (context.history != nullptr && context.history->Enabled()) {
        int exit = kExitOk;
        // Both archives come before the single clear. If the events are archived and the
        // measurements then fail, neither journal is cleared, although both were chosen.
        if ((events && !ArchiveBeforeClear(context, session, HistoryJournal::kEvents, exit)) ||
            (measurements &&
             !ArchiveBeforeClear(context, session, HistoryJournal::kMeasurements, exit))) {
            return exit;
        }
    }
    // One operation clears whatever was chosen, so its outcome holds for both journals together.
    const auto outcome =
        session.Run([&](Engine& engine) { return engine.ClearJournals(events, measurements); });
    if (outcome != EngineSession::Outcome::kCompleted) {
        return session.Report(outcome, "clearing the journals");
    }
    // Reached only after a completed clear; with both options the line reads "cleared: events
    // measurements".
    context.out << "cleared:" << (events ? " events" : "") << (measurements ? " measurements" : "")
                << '\n';
    return kExitOk;
}

}  // namespace kavrim::cli
