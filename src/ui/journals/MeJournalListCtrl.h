// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/journals/JournalCsv.h"
#include "core/journals/MeJournalRows.h"
#include "ui/kit/JournalList.h"
#include "ui/kit/JournalModel.h"

namespace kavrim::ui {

// The measurement journal list: "Дата/время" (sortable), "Канал 1" .. "Канал 7" and
// "Координаты", one row per stored instant. A detector with more than four channels stores an
// instant as two records of equal time (channels 1-4 and 5-8); they share one row.
class MeJournalListCtrl final : public JournalList {
    Q_OBJECT

  public:
    static constexpr int kTimeColumn = 0;
    static constexpr int kFirstChannelColumn = 1;
    static constexpr int kCoordinatesColumn = kFirstChannelColumn + kMeJournalChannels;

    // One per row: its time, its running number, and the records that the row shows, the
    // latest of each half of the channels (each record writes all the channels of its half);
    // the latest record of all gives the coordinates. The texts are made when the row is drawn.
    struct IndexRecord {
        std::uint32_t time = 0;
        std::uint32_t number = 0;
        ModbusMeJournalRecord channels1To4;
        ModbusMeJournalRecord channels5To8;
        bool has1To4 = false;
        bool has5To8 = false;
        bool latest5To8 = false;  // the latest record written into the row holds channels 5-8
    };

    explicit MeJournalListCtrl(QWidget* parent = nullptr);

    // Records after those shown, newest first: a record of the same time as the row appended
    // last goes into that row, any other starts a row.
    void Append(std::span<const ModbusMeJournalRecord> records);
    void Clear();
    int RowCount() const { return model_.RowCount(); }
    JournalOrder ExportOrder() const;

    // Cells without a threshold mark are left empty.
    void SetThresholdsOnly(bool thresholdsOnly);

    QString CellText(int row, int column) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QString Cell(const IndexRecord& row, int column) const;
    // Each channel column as wide as it needs; the room the list has beyond that, shared out
    // among them, so that no blank band stays right of the coordinates.
    void FitChannelColumns();

    JournalModel<IndexRecord> model_;
    bool thresholdsOnly_ = false;
    std::array<int, kMeJournalChannels> needed_{};  // the channel columns' own widths
};

}  // namespace kavrim::ui
