// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;

namespace kavrim::ui {

// "Очистка журналов": which of the detector's journals to clear. OK closes it only when at
// least one journal is chosen.
class ClearJournalsDlg final : public QDialog {
    Q_OBJECT

  public:
    enum : int { kEventJournal = 1001, kMeJournal = 1002 };

    ClearJournalsDlg(bool eventJournal, bool meJournal, QWidget* parent = nullptr);

    bool EventJournal() const;
    bool MeJournal() const;

    void accept() override;

  private:
    QCheckBox* const events_;
    QCheckBox* const measurements_;
};

}  // namespace kavrim::ui
