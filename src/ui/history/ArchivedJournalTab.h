// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/history/HistoryRecords.h"
#include "core/journals/JournalContent.h"

class QLabel;
class QPushButton;

namespace kavrim {
class ServiceHistory;
}

namespace kavrim::ui {

class Interaction;
class JournalListCtrl;
class MeJournalListCtrl;

// "Журнал событий" and "Журнал измерений" of a detector as the history archived them, in the
// journal pages' lists (sortable by date) and exported as the pages export them.
class ArchivedJournalTab final : public QWidget {
    Q_OBJECT

  public:
    enum : int { kList = 2461, kSave = 2462, kCount = 2463 };

    ArchivedJournalTab(HistoryJournal journal, Interaction& interaction, QWidget* parent = nullptr);

    // Reads the archive of `serial` again when it is another detector or the archive has
    // another number of records than the list shows; otherwise keeps the list as it is.
    void Show(ServiceHistory& history, const std::string& serial,
              const JournalArchiveCounts& counts);
    void Clear();
    int Rows() const;
    // What a row shows, as drawn.
    QString CellText(int row, int column) const;
    // Writes the export file in the list's order; false when it cannot be written.
    bool SaveTo(const QString& path) const;

  private:
    void Save();
    void ShowCount();

    const HistoryJournal journal_;
    Interaction& interaction_;
    JournalListCtrl* events_ = nullptr;
    MeJournalListCtrl* measurements_ = nullptr;
    QLabel* count_;
    QPushButton* save_;
    std::string serial_;
    std::int64_t shown_ = -1;  // archive records the list was made from
    SensorJournalContent eventContent_;
    SensorMeJournalContent measurementContent_;
};

}  // namespace kavrim::ui
