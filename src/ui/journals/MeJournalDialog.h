// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

#include "core/journals/JournalContent.h"
#include "ui/journals/JournalPageBase.h"

namespace kavrim::ui {

class MeJournalListCtrl;

// The measurement journal tab: one row per stored instant with the seven channels' readings,
// their units and threshold marks, and the position; "только превышение порогов" keeps only the
// records and cells with a threshold mark, in the list and in the export.
class MeJournalDialog final : public JournalPageBase {
    Q_OBJECT

  public:
    explicit MeJournalDialog(Settings& settings, QWidget* parent = nullptr);

    MeJournalListCtrl* ListCtrl() const { return list_; }

  protected:
    bool StartRead() override;
    JournalProgress CopyProgress() override;
    ExchangeRecord CopyFailure() override;
    bool TakeNewRecords(std::uint32_t max) override;
    void ClearList() override;
    int Rows() const override;
    bool SaveTo(const QString& path) override;

  private:
    void OnThresholdsOnly(bool checked);

    MeJournalListCtrl* const list_;
    QCheckBox* const thresholdsOnlyBox_;
    JournalCursor taken_;
};

}  // namespace kavrim::ui
