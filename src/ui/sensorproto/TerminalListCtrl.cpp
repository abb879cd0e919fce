// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sensorproto/TerminalListCtrl.h"

#include <QHeaderView>

#include "core/base/Cp1251.h"
#include "ui/kit/StringTable.h"

namespace kavrim::ui {
namespace {

// The link speaks Windows-1251.
QString LinkText(const std::string& bytes) {
    return QString::fromStdString(Cp1251ToUtf8(bytes));
}

}  // namespace

TerminalListCtrl::TerminalListCtrl(QWidget* parent) : GridList(parent) {
    SetColumns({GridColumn(Str(366)), GridColumn(Str(367))});  // "Отправлено", "Принято"
    SetRowsSelectable(true);
    FitColumns();
}

void TerminalListCtrl::ShowLog(const SensorTerminalLog& log) {
    const auto shown = static_cast<std::size_t>(RowCount());
    if (log.size() <= shown) {
        return;
    }
    std::vector<GridRow> rows;
    rows.reserve(log.size() - shown);
    for (std::size_t i = shown; i < log.size(); ++i) {
        rows.push_back(GridRow{{LinkText(log[i].sent), LinkText(log[i].received)}, 0});
    }
    setUpdatesEnabled(false);
    AppendRows(std::move(rows));
    scrollToBottom();
    setUpdatesEnabled(true);
}

void TerminalListCtrl::resizeEvent(QResizeEvent* event) {
    GridList::resizeEvent(event);
    FitColumns();
}

// A quarter of the client width for the commands, the rest less a vertical scroll bar and one
// pixel for the answers.
void TerminalListCtrl::FitColumns() {
    const int client = ClientWidth();
    const int sent = client / 4;
    horizontalHeader()->resizeSection(kSentColumn, sent);
    horizontalHeader()->resizeSection(kReceivedColumn,
                                      std::max(0, client - sent - ScrollBarWidth() - 1));
}

}  // namespace kavrim::ui
