// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "core/engine/Engine.h"
#include "core/history/ServiceHistory.h"

namespace kavrim::ui {

class HistoryLink;

// Before a clear with the service history on: reads into the history what the chosen journals
// hold and it does not yet (only those records, as kavrim-cli's journal clear does), one journal
// after the other, and then says whether all of it is archived. The reads are the engine's
// journal operations; what the history holds is asked on its writer's thread, so the window
// thread waits neither on the link nor on the disk. The page that owns it hands it its engine
// notifications (state changes and both journals' progress).
class JournalArchiver final : public QObject {
  public:
    // `archived`: every chosen journal's records are in the history.
    using Done = std::function<void(bool archived)>;

    JournalArchiver(Engine& engine, HistoryLink& history, QObject* parent = nullptr);

    // `done` comes later, on the window thread, unless Cancel() comes first.
    void Start(bool eventJournal, bool meJournal, Done done);
    // Forgets the archive in progress (its outcome is not reported); a read it started goes on
    // until the page stops it.
    void Cancel();
    bool Running() const { return done_ != nullptr; }

    void OnNotification(const Notification& notification);
    // "Сохранение журнала событий в историю: 120/300" while a read of it goes on, else empty.
    QString ProgressText() const;

  private:
    struct Continuations {
        std::vector<JournalContinuation> events;
        std::vector<JournalContinuation> measurements;
    };

    void ReadNext();
    void ReadEnded();
    void Finish(bool archived);
    // A query of the history whose answer comes only to this archive's current run.
    void Query(std::function<bool(ServiceHistory&)> job, void (JournalArchiver::*next)(bool));
    void ContinuationsKnown(bool ok);
    void RecordingChecked(bool ok);

    Engine& engine_;
    HistoryLink& history_;
    Done done_;
    std::deque<HistoryJournal> pending_;
    std::optional<HistoryJournal> reading_;
    // The running read has told its own progress (until then the engine holds the last one's).
    bool progressKnown_ = false;
    std::shared_ptr<Continuations> continuations_;
    unsigned run_ = 0;  // counts the starts: answers of a cancelled run are dropped
};

}  // namespace kavrim::ui
