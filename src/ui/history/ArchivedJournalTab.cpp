// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/ArchivedJournalTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/history/ServiceHistory.h"
#include "core/journals/JournalCsv.h"
#include "ui/journals/JournalControls.h"
#include "ui/journals/JournalListCtrl.h"
#include "ui/journals/MeJournalListCtrl.h"
#include "ui/kit/Interaction.h"

namespace kavrim::ui {

// Shows one detector's archived journal, events or measurements as fixed at construction, and
// exports it to CSV. Only the list widget for that journal is created; later methods branch on
// journal_ or on which pointer is set, so the two must agree. Show copies the archive's records
// into a content vector and hands that vector to the list, and SaveTo writes the vector in the
// order the list reports, so both have to be filled and emptied together. Show and Clear finish
// with ShowCount, which brings the label and the save button up to date.
ArchivedJournalTab::ArchivedJournalTab(HistoryJournal journal, Interaction& interaction,
                                       QWidget* parent)
    : QWidget(parent),
      journal_(journal),
      interaction_(interaction),
      count_(new QLabel(this)),
      save_(new QPushButton(QStringLiteral("Сохранить..."), this)) {
    QWidget* list = nullptr;
    if (journal == HistoryJournal::kEvents) {
        list = events_ = new JournalListCtrl(this);
    } else {
        list = measurements_ = new MeJournalListCtrl(this);
    }
    list->setObjectName(QString::number(kList));
    count_->setObjectName(QString::number(kCount));
    save_->setObjectName(QString::number(kSave));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(count_, 1);
    buttons->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &ArchivedJournalTab::Save);
    ShowCount();
}

void ArchivedJournalTab::Show(ServiceHistory& history, const std::string& serial,
                              const JournalArchiveCounts& counts) {
    const std::int64_t held =
        journal_ == HistoryJournal::kEvents ? counts.events : counts.measurements;
    // After Clear shown_ is -1, so even an archive of 0 records counts as a change and is read
    // once.
    if (serial == serial_ && held == shown_) {
        return;
    }
    // Has to come before the two assignments below, because Clear resets serial_ and shown_. It
    // also empties the content vectors, which the loops only append to.
    Clear();
    serial_ = serial;
    shown_ = held;
    if (journal_ == HistoryJournal::kEvents) {
        for (const ArchivedEvent& archived : history.ArchivedEvents(serial)) {
            eventContent_.push_back(archived.record);
        }
        events_->Append(eventContent_);
    } else {
        for (const ArchivedMeasurement& archived : history.ArchivedMeasurements(serial)) {
            measurementContent_.push_back(archived.record);
        }
        measurements_->Append(measurementContent_);
    }
    ShowCount();
}

void ArchivedJournalTab::Clear() {
    serial_.clear();
    shown_ = -1;
    eventContent_.clear();
    measurementContent_.clear();
    if (events_ != nullptr) {
        events_->Clear();
    } else {
        measurements_->Clear();
    }
    ShowCount();
}

int ArchivedJournalTab::Rows() const {
    return events_ != nullptr ? events_->RowCount() : measurements_->RowCount();
}

QString ArchivedJournalTab::CellText(int row, int column) const {
    return events_ != nullptr ? events_->CellText(row, column)
                              : measurements_->CellText(row, column);
}

bool ArchivedJournalTab::SaveTo(const QString& path) const {
    if (events_ != nullptr) {
        // The vector stays in the order it was read; sorting in the list reaches the file only
        // through ExportOrder.
        return SaveEventJournalCsv(path.toStdString(), eventContent_, events_->ExportOrder());
    }
    return SaveMeJournalCsv(path.toStdString(), measurementContent_, false,
                            measurements_->ExportOrder());
}

void ArchivedJournalTab::Save() {
    if (Rows() == 0) {
        return;
    }
    const QString path = interaction_.SaveFile(
        this, JournalFile(journal_ == HistoryJournal::kEvents ? kEventJournalFileName
                                                              : kMeJournalFileName));
    // An empty path ends the command silently; only a failed write shows the error.
    if (!path.isEmpty() && !SaveTo(path)) {
        ShowError(interaction_, this, QStringLiteral("Сохранение файла не удалось."));
    }
}

void ArchivedJournalTab::ShowCount() {
    // The button follows the rows in the list, while the label follows the archive count in
    // shown_. Both -1 and 0 give the "empty" text.
    save_->setEnabled(Rows() > 0);
    count_->setText(shown_ > 0 ? QStringLiteral("Записей в архиве: %1").arg(shown_)
                               : QStringLiteral("Архив журнала пуст."));
}

}  // namespace kavrim::ui
