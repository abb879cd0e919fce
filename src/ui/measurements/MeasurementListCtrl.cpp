// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/measurements/MeasurementListCtrl.h"

#include "core/engine/EngineStates.h"
#include "ui/measurements/RowShadeColour.h"
#include "ui/page/LinkStatusText.h"

namespace kavrim::ui {
namespace {

// Shows one text row per measurement channel, with colours that come from a list kept beside the
// cells. Show turns the device state into rows, writes their texts and refills shades_, which the
// colour hook set in the constructor reads by row number. Text and shade therefore belong together
// by index, and both Show and Clear must keep them in step.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

MeasurementListCtrl::MeasurementListCtrl(QWidget* parent) : GridList(parent) {
    SetColumns({GridColumn(QStringLiteral("Канал"), 50),
                GridColumn(QStringLiteral("Компонент"), 80),
                GridColumn(QStringLiteral("Показания"), 200).Bold(),
                GridColumn(QStringLiteral("Состояние")).Stretch()});
    SetCellMargin(1.2);
    SetRowsSelectable(false);
    // A row without an entry in shades_ keeps the default colours. The bounds check matters while
    // Show has appended rows but not yet refilled shades_.
    SetColourHook([this](int row, int) {
        CellColours colours;
        if (row >= 0 && static_cast<std::size_t>(row) < shades_.size()) {
            colours.background = ShadeColour(shades_[static_cast<std::size_t>(row)]);
        }
        return colours;
    });
}

// A link failure wins even when data was read before. With data and no failure, an empty list
// means no sensors; the read in progress is named only before the first valid data.
QString MeasurementListCtrl::EmptyTextFor(LinkState linkState, bool hasData) {
    if (IsLinkFailure(linkState)) {
        return LinkStateText(linkState);
    }
    if (hasData) {
        return QStringLiteral("Датчики не подключены");
    }
    return linkState == kSeqMeasurements ? LinkStateText(linkState)
                                         : QStringLiteral("Измерения не прочитаны");
}

void MeasurementListCtrl::Show(const DeviceState& state, LinkState linkState) {
    SetEmptyText(EmptyTextFor(linkState, state.commonValid));
    const std::vector<MeasurementChannelRow> rows = MeasurementChannelRows(state);
    // The rows stay while their number does, so the list does not flicker once a second.
    if (static_cast<std::size_t>(RowCount()) != rows.size()) {
        ClearRows();
        std::vector<GridRow> added(rows.size());
        AppendRows(std::move(added));
    }
    // Rows may be reused from the last call, so the shades are rebuilt in full, one push per row
    // in row order.
    shades_.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        SetCellText(row, kChannelColumn, Text(rows[i].channel));
        SetCellText(row, kComponentColumn, Text(rows[i].component));
        SetCellText(row, kReadingColumn, Text(rows[i].reading));
        SetCellText(row, kStateColumn, Text(rows[i].state));
        shades_.push_back(rows[i].shade);
    }
    RefreshCells();
}

void MeasurementListCtrl::Clear() {
    ClearRows();
    shades_.clear();
}

}  // namespace kavrim::ui
