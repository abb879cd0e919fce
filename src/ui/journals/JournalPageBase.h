// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <span>

#include "core/modbus/ExchangeRecord.h"
#include "core/records/JournalReadState.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/Interaction.h"
#include "ui/page/JournalArchiver.h"
#include "ui/page/Page.h"

namespace kavrim::ui {

class ListView;

// What the two journal pages share: the read (F2) with its progress bar and "%u/%u" text, the
// abort (Esc) that keeps what was read, the clear-journals dialog, the export to a CSV file in
// the order the list is sorted, and the line under the list that says what became of the last
// read; with the service history on, a clear first reads into the history what the journals
// hold and it does not. The list takes the engine's records in pieces, as the read's notifications
// arrive: only those it has not got yet.
class JournalPageBase : public Page {
    Q_OBJECT

  public:
    // Twenty times a second while a read goes on: the list grows smoothly to the eye.
    static constexpr int kRefreshIntervalMs = 50;

    enum : int {
        kList = 1003,
        kThresholdsOnly = 1004,
        kRead = 1006,
        kSave = 1007,
        kAbort = 1020,
        kClear = 1021,
        kProgress = 1022,
        kProgressText = 1023,
        kReadStatus = 1031,  // under the list: what became of the last read
    };

    // The journal a page shows: its engine operation, state, sequence and notifications, the
    // journals its clear dialog offers checked, and its export file.
    struct Journal {
        Operation operation;
        EngineState engineState;
        LinkState sequence;
        std::uint32_t progressCode;
        std::uint32_t recordsCode;
        bool clearEvents;
        bool clearMeasurements;
        FileRequest file;
        // The event journal empties its list with "Производится чтение..." before it reads.
        bool emptyBeforeRead;
    };

    // Builds the page's control table (its list is made by `makeList`).
    JournalPageBase(Settings& settings, const Journal& journal,
                    std::span<const ControlSpec> controls, const CustomControls& makeList,
                    QWidget* parent);

    void OnKey(int key) override;
    // The read command (button 1006).
    void Read();
    // What the line under the list says.
    QString ReadStatus() const { return readStatus_->text(); }

  protected:
    void Activate() override;
    void Deactivate() override;
    void OnNotification(const Notification& notification) override;

    // --- the journal's own parts ---
    virtual bool StartRead() = 0;
    virtual JournalProgress CopyProgress() = 0;
    // The exchange the last read failed in.
    virtual ExchangeRecord CopyFailure() = 0;
    // Appends at most `max` of the records the list has not got yet (dropping what it shows
    // when they belong to another read); true when more may be waiting.
    virtual bool TakeNewRecords(std::uint32_t max) = 0;
    // Empties the list; the next records taken start from the newest.
    virtual void ClearList() = 0;
    virtual int Rows() const = 0;
    // Writes the file in the list's order; false when it cannot.
    virtual bool SaveTo(const QString& path) = 0;

    ListView& List() { return *list_; }
    // Takes what the engine has that the list has not, and the empty-list text of the read;
    // true when more waits (taken at the next turns).
    bool RefreshList();
    void UpdateControls();

  private:
    // Only an idle engine starts a read.
    bool ReadAllowed() const;
    bool Reading() const;
    void Abort();
    void ClearJournals();
    bool Archiving() const { return archiver_ && archiver_->Running(); }
    void Save();
    void UpdateProgress();
    void ScheduleTake();
    void TakeRecords();
    void Show();

    const Journal journal_;
    ListView* const list_;
    QPushButton* const read_;
    QPushButton* const abort_;
    QPushButton* const clear_;
    QPushButton* const save_;
    QProgressBar* const progress_;
    QLabel* const progressText_;
    QLabel* const readStatus_;
    // The last read was refused (the link could not be opened); the link state then.
    bool readRefused_ = false;
    LinkState refusedLinkState_ = kLinkClosed;
    // The user aborted the last read (it may have ended before it knew the journal's size).
    bool aborted_ = false;
    QTimer takeTimer_;  // the new records at the next turn of the event loop
    QTimer showTimer_;  // the list drawn, the progress and the controls shown
    // Null with the service history off.
    std::unique_ptr<JournalArchiver> archiver_;
};

}  // namespace kavrim::ui
