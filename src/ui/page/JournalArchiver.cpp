// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/JournalArchiver.h"

#include <QPointer>

#include "core/history/HistoryContinuations.h"
#include "ui/page/HistoryLink.h"

namespace kavrim::ui {
namespace {

// Archives journals one at a time through a chain of asynchronous steps on the window thread.
// Start asks the history where its archive ends, ReadNext starts an engine read, OnNotification
// sees it end, and RecordingChecked confirms the recording before the next journal. A failure at
// any step goes to Finish, which reports the outcome once. The owner must pass engine
// notifications in, since nothing here subscribes to them.
Operation ReadOf(HistoryJournal journal) {
    return journal == HistoryJournal::kEvents ? Operation::kReadEventJournal
                                              : Operation::kReadMeasurementJournal;
}

}  // namespace

JournalArchiver::JournalArchiver(Engine& engine, HistoryLink& history, QObject* parent)
    : QObject(parent), engine_(engine), history_(history) {}

void JournalArchiver::Start(bool eventJournal, bool meJournal, Done done) {
    // Answers still due to an earlier run no longer match run_ and are dropped. The earlier run's
    // callback is replaced without being called.
    ++run_;
    done_ = std::move(done);
    pending_.clear();
    reading_.reset();
    if (eventJournal) {
        pending_.push_back(HistoryJournal::kEvents);
    }
    if (meJournal) {
        pending_.push_back(HistoryJournal::kMeasurements);
    }
    // Where the history's archive of each journal ends, so that only what follows is read.
    continuations_ = std::make_shared<Continuations>();
    // The job shares ownership of the result, so it can still write after a Cancel or a new Start,
    // which makes its own object. The window thread reads the result only once the answer has
    // come.
    Query(
        [continuations = continuations_](ServiceHistory& history) {
            continuations->events = JournalContinuations(history, HistoryJournal::kEvents);
            continuations->measurements =
                JournalContinuations(history, HistoryJournal::kMeasurements);
            return true;
        },
        &JournalArchiver::ContinuationsKnown);
}

void JournalArchiver::Cancel() {
    ++run_;
    done_ = nullptr;
    pending_.clear();
    reading_.reset();
}

void JournalArchiver::Query(std::function<bool(ServiceHistory&)> job,
                            void (JournalArchiver::*next)(bool)) {
    // The answer may arrive after this object is destroyed, restarted or cancelled. QPointer, the
    // captured run number and Running() cover these cases, and the step is then skipped.
    history_.Query(std::move(job),
                   [self = QPointer<JournalArchiver>(this), run = run_, next](bool ok) {
                       if (self && self->run_ == run && self->Running()) {
                           (self.data()->*next)(ok);
                       }
                   });
}

void JournalArchiver::ContinuationsKnown(bool ok) {
    // A history that cannot be opened cannot take the records either.
    if (!ok) {
        Finish(false);
        return;
    }
    ReadNext();
}

void JournalArchiver::ReadNext() {
    if (pending_.empty()) {
        Finish(true);
        return;
    }
    const HistoryJournal journal = pending_.front();
    pending_.pop_front();
    JournalReadRequest request;
    request.readSerialNumber = true;  // the records are archived under the detector's serial
    const bool events = journal == HistoryJournal::kEvents;
    request.continuations = events ? continuations_->events : continuations_->measurements;
    // Set before the read starts, because OnNotification ignores everything while reading_ is
    // empty.
    reading_ = journal;
    progressKnown_ = false;
    const bool started =
        events ? engine_.ReadEventJournal(request) : engine_.ReadMeasurementJournal(request);
    if (!started) {
        // A refused start ends the whole archive, including journals still pending.
        Finish(false);
    }
}

void JournalArchiver::OnNotification(const Notification& notification) {
    if (!Running() || !reading_) {
        return;
    }
    const bool events = *reading_ == HistoryJournal::kEvents;
    if (notification.code == (events ? kEventJournalProgress : kMeJournalProgress)) {
        progressKnown_ = true;
    }
    if (notification.code != kEngineStateChanged) {
        return;
    }
    const EngineState readState = OperationRowOf(ReadOf(*reading_)).engineState;
    // wparam is the state being left and lparam the new one. Entering the read state carries it in
    // lparam and is passed over; only leaving it ends the read.
    if (static_cast<std::int64_t>(notification.wparam) == readState &&
        notification.lparam != readState) {
        ReadEnded();
    }
}

void JournalArchiver::ReadEnded() {
    const bool events = *reading_ == HistoryJournal::kEvents;
    const JournalProgress progress =
        events ? engine_.CopyEventJournalProgress() : engine_.CopyMeJournalProgress();
    // Leaving the read state does not mean success, so a read that stopped short fails the archive
    // here.
    if (progress.status != kJournalReadFinished) {
        Finish(false);
        return;
    }
    // The recorder, subscribed before any page, has handed the read's recording to the writer
    // already; this empty query comes after it.
    Query([](ServiceHistory&) { return true; }, &JournalArchiver::RecordingChecked);
}

void JournalArchiver::RecordingChecked(bool ok) {
    const auto addition = history_.Recorder().LastJournalAddition();
    // ok only says that the empty query ran. The recorder's last addition must also name this
    // journal: after the event journal, an addition still naming kEvents fails the measurements
    // step.
    if (!ok || !addition || addition->journal != *reading_) {
        Finish(false);
        return;
    }
    reading_.reset();
    ReadNext();
}

void JournalArchiver::Finish(bool archived) {
    // Cancel clears done_, so the callback is moved out first. It is called last, when Running()
    // is already false, so it may call Start again.
    Done done = std::move(done_);
    Cancel();
    if (done) {
        done(archived);
    }
}

QString JournalArchiver::ProgressText() const {
    // reading_ stays set while the recording is being checked, so the engine's state is compared
    // too and the text disappears once the read is over.
    if (!Running() || !reading_ ||
        engine_.State() != OperationRowOf(ReadOf(*reading_)).engineState) {
        return {};
    }
    const bool events = *reading_ == HistoryJournal::kEvents;
    const JournalProgress progress =
        events ? engine_.CopyEventJournalProgress() : engine_.CopyMeJournalProgress();
    if (progress.status != kJournalReading) {
        return {};
    }
    return QStringLiteral("Сохранение %1 в историю: %2/%3")
        .arg(events ? QStringLiteral("журнала событий") : QStringLiteral("журнала измерений"))
        .arg(progress.recordsRead)
        .arg(progress.recordsToRead);
}

}  // namespace kavrim::ui
