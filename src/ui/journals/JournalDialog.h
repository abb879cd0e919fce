// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/journals/JournalContent.h"
#include "ui/journals/JournalPageBase.h"

namespace kavrim::ui {

class JournalListCtrl;

// The event journal tab: every record of the detector's event journal as a date and a message.
class JournalDialog final : public JournalPageBase {
    Q_OBJECT

  public:
    explicit JournalDialog(Settings& settings, QWidget* parent = nullptr);

    JournalListCtrl* ListCtrl() const { return list_; }

  protected:
    bool StartRead() override;
    JournalProgress CopyProgress() override;
    ExchangeRecord CopyFailure() override;
    bool TakeNewRecords(std::uint32_t max) override;
    void ClearList() override;
    int Rows() const override;
    bool SaveTo(const QString& path) override;

  private:
    JournalListCtrl* const list_;
    JournalCursor taken_;
};

}  // namespace kavrim::ui
