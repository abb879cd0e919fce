// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journals/MeJournalListCtrl.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>
#include <vector>

#include "core/journals/JournalRecords.h"
#include "core/journals/JournalTime.h"
#include "ui/journals/JournalListCtrl.h"

namespace kavrim::ui {
namespace {

// A column as wide as the longest text it can show, with the cell's margins.
int FittingWidth(const QFontMetrics& metrics, const QString& longest) {
    constexpr int kMargins = 12;
    return metrics.horizontalAdvance(longest) + kMargins;
}

QString ChannelTitle(int channel) {
    return QStringLiteral("Канал %1").arg(channel);
}

// A channel column before any reading: its title with some room.
int EmptyChannelWidth(const QFontMetrics& metrics, int channel) {
    return FittingWidth(metrics, ChannelTitle(channel) + "  ");
}

// Every column keeps its texts whole: the date and the coordinates are as wide as their longest
// text, a channel as wide as its widest reading so far (the list scrolls sideways when the
// readings need more than the window has).
std::vector<GridColumn> Columns(const QFontMetrics& metrics) {
    std::vector<GridColumn> columns;
    columns.push_back(
        GridColumn(QStringLiteral("Дата/время"), FittingWidth(metrics, "0000.00.00 00:00:00"))
            .Sortable());
    for (int channel = 1; channel <= kMeJournalChannels; ++channel) {
        columns.push_back(GridColumn(ChannelTitle(channel), EmptyChannelWidth(metrics, channel)));
    }
    columns.push_back(GridColumn(QStringLiteral("Координаты"),
                                 FittingWidth(metrics, "-00.000000, -000.000000 (ГЛОНАСС)")));
    return columns;
}

void WriteInto(MeJournalListCtrl::IndexRecord& row, const ModbusMeJournalRecord& record) {
    const bool upperHalf = me_journal::HoldsChannels5To8(record);
    (upperHalf ? row.channels5To8 : row.channels1To4) = record;
    (upperHalf ? row.has5To8 : row.has1To4) = true;
    row.latest5To8 = upperHalf;
}

}  // namespace

MeJournalListCtrl::MeJournalListCtrl(QWidget* parent)
    : JournalList(parent),
      model_(
          Columns(fontMetrics()),
          [](const IndexRecord& row) { return static_cast<std::int64_t>(row.time); },
          [this](const IndexRecord& row, int column) { return Cell(row, column); }, this) {
    SetCellMargin(1.2);
    SetJournal(&model_);
    Clear();
}

void MeJournalListCtrl::resizeEvent(QResizeEvent* event) {
    JournalList::resizeEvent(event);
    FitChannelColumns();
}

void MeJournalListCtrl::FitChannelColumns() {
    int fixed = columnWidth(kTimeColumn) + columnWidth(kCoordinatesColumn);
    for (const int width : needed_) {
        fixed += width;
    }
    const int spare = std::max(0, viewport()->width() - fixed);
    for (int channel = 0; channel < kMeJournalChannels; ++channel) {
        // The first columns take the pixels that do not divide evenly.
        const int share = spare / kMeJournalChannels + (channel < spare % kMeJournalChannels);
        setColumnWidth(kFirstChannelColumn + channel,
                       needed_[static_cast<std::size_t>(channel)] + share);
    }
}

void MeJournalListCtrl::Append(std::span<const ModbusMeJournalRecord> records) {
    std::vector<IndexRecord> added;
    for (const ModbusMeJournalRecord& record : records) {
        // The row appended last: among those just made, else the last of the list.
        if (!added.empty() && added.back().time == record.time) {
            WriteInto(added.back(), record);
            continue;
        }
        const std::size_t count = model_.RecordCount();
        if (added.empty() && count > 0 && model_.RecordOf(count - 1).time == record.time) {
            IndexRecord row = model_.RecordOf(count - 1);
            WriteInto(row, record);
            model_.Replace(count - 1, row);
            continue;
        }
        IndexRecord row;
        row.time = record.time;
        row.number = static_cast<std::uint32_t>(count + added.size());
        WriteInto(row, record);
        added.push_back(row);
    }
    model_.Append(added);
    // The filtered texts are the same or empty, so the widest unfiltered reading fits both.
    const QFontMetrics metrics = fontMetrics();
    for (const ModbusMeJournalRecord& record : records) {
        for (int slot = 0; slot < ModbusMeJournalRecord::kSlots; ++slot) {
            const int channel = me_journal::ChannelOfSlot(record, slot);
            if (channel < 0 || channel >= kMeJournalChannels) {
                continue;
            }
            const QString text = QString::fromStdString(MeJournalChannelCell(record, slot, false));
            int& needed = needed_[static_cast<std::size_t>(channel)];
            needed = std::max(needed, FittingWidth(metrics, text));
        }
    }
    FitChannelColumns();
}

void MeJournalListCtrl::Clear() {
    model_.Clear();
    const QFontMetrics metrics = fontMetrics();
    for (int channel = 1; channel <= kMeJournalChannels; ++channel) {
        needed_[static_cast<std::size_t>(channel - 1)] = EmptyChannelWidth(metrics, channel);
    }
    FitChannelColumns();
}

JournalOrder MeJournalListCtrl::ExportOrder() const {
    return ExportOrderOf(model_);
}

void MeJournalListCtrl::SetThresholdsOnly(bool thresholdsOnly) {
    thresholdsOnly_ = thresholdsOnly;
    viewport()->update();
}

QString MeJournalListCtrl::CellText(int row, int column) const {
    return model_.index(row, column).data().toString();
}

QString MeJournalListCtrl::Cell(const IndexRecord& row, int column) const {
    if (column == kTimeColumn) {
        return QString::fromStdString(FormatJournalTime(row.time));
    }
    if (column == kCoordinatesColumn) {
        const ModbusMeJournalRecord& latest = row.latest5To8 ? row.channels5To8 : row.channels1To4;
        return QString::fromStdString(MeJournalCoordinatesCell(latest));
    }
    const int channel = column - kFirstChannelColumn;  // 0..6
    const bool upperHalf = channel >= ModbusMeJournalRecord::kSlots;
    if (!(upperHalf ? row.has5To8 : row.has1To4)) {
        return {};
    }
    const ModbusMeJournalRecord& record = upperHalf ? row.channels5To8 : row.channels1To4;
    const int slot = channel % ModbusMeJournalRecord::kSlots;
    return QString::fromStdString(MeJournalChannelCell(record, slot, thresholdsOnly_));
}

}  // namespace kavrim::ui
