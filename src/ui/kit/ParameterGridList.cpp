// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ParameterGridList.h"

#include <QHeaderView>

#include "core/records/DeviceState.h"

namespace kavrim::ui {

ParameterGridList::ParameterGridList(QWidget* parent) : GridList(parent) {
    SetColumns({GridColumn(QStringLiteral("Название параметра")),
                GridColumn(QStringLiteral("Значение для записи")).Bold(),
                GridColumn(QStringLiteral("Считанное значение"))});
    SetCellMargin(1.2);
    // The bar is permanent, so the width FitColumns sets aside for it is right whatever the number
    // of rows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Asked only when cells are drawn, after the grid is built.
    SetColourHook([this](int row, int column) {
        CellColours colours;
        if (column == kValueColumn && InUncheckedGroup(row)) {
            colours.text = QColor(200, 200, 200);
        }
        return colours;
    });
    FitColumns();
}

void ParameterGridList::resizeEvent(QResizeEvent* event) {
    GridList::resizeEvent(event);
    FitColumns();
}

void ParameterGridList::FitColumns() {
    const int client = ClientWidth();
    const int third = client / 3;
    QHeaderView* header = horizontalHeader();
    header->resizeSection(kNameColumn, third);
    header->resizeSection(kValueColumn, third);
    // The last column takes the remainder of the division: a client width of 500 with a bar of 17
    // gives 166, 166 and 151. A very narrow list would give a negative width, hence the 0.
    header->resizeSection(kReadColumn, std::max(0, client - 2 * third - ScrollBarWidth()));
}

CellImage WriteStatusImage(std::int32_t status) {
    switch (status) {
        case kWritten:
            return CellImage::kWritten;
        case kWriteFailed:
            return CellImage::kFailed;
        default:
            return CellImage::kNone;
    }
}

}  // namespace kavrim::ui
