// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/DetectorCardTab.h"

#include <QVBoxLayout>

#include "core/history/SnapshotRows.h"
#include "core/history/VerificationDue.h"
#include "ui/history/HistoryGrid.h"
#include "ui/history/HistoryTexts.h"

namespace kavrim::ui {

// Shows a detector's card as a list of labels and values that cannot be selected: its identity,
// dates and archive counts first, then the parameters of its last snapshot. Show gathers the rows
// in a vector and notes the positions of title rows as it goes, then replaces the grid's content
// and applies the title and bold formatting by those positions. The order of the add calls
// therefore decides both the layout and the row ids.
DetectorCardTab::DetectorCardTab(QWidget* parent) : QWidget(parent), grid_(new HistoryList(this)) {
    grid_->setObjectName(QString::number(kGrid));
    grid_->SetColumns({FittedColumn(*grid_, QStringLiteral("Параметр"),
                                    QStringLiteral("Версия ПО измерительного модуля  ")),
                       FittedColumn(*grid_, QStringLiteral("Значение"), QString())});
    grid_->SetRowsSelectable(false);
    grid_->SetEmptyText(QStringLiteral("Выберите газоанализатор в списке."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

void DetectorCardTab::Clear() {
    grid_->ClearRows();
}

void DetectorCardTab::Show(const DetectorCard& card, int verificationIntervalDays,
                           HistoryTime now) {
    const HistoryDetector& detector = card.detector;
    std::vector<GridRow> rows;
    const auto add = [&rows](const QString& label, const QString& value) {
        // The id is the vector's size before the row is added, so it equals the row's position,
        // starting at 0.
        rows.push_back({{label, value}, static_cast<std::int64_t>(rows.size())});
    };
    add(QStringLiteral("Серийный номер"), FromUtf8(detector.serial));
    add(QStringLiteral("DevEUI"), FromUtf8(detector.devEui));
    add(QStringLiteral("Версия ПО"), FromUtf8(detector.firmware));
    add(QStringLiteral("Версия ПО измерительного модуля"), FromUtf8(detector.moduleFirmware));
    // A missing address leaves the cell empty, while an address of 0 would still be shown as a
    // number.
    add(QStringLiteral("Адрес Modbus"),
        detector.modbusAddress ? QString::number(*detector.modbusAddress) : QString());
    add(QStringLiteral("Впервые подключён"), MomentText(detector.firstSeen));
    add(QStringLiteral("Последнее подключение"), MomentText(detector.lastSeen));
    add(QStringLiteral("Дата поверки"), VerificationText(detector.verificationDate));
    add(QStringLiteral("Следующая поверка"),
        DueText(VerificationDueOf(detector, verificationIntervalDays, now)));
    add(QStringLiteral("Записей в архиве журнала событий"), QString::number(card.archive.events));
    add(QStringLiteral("Записей в архиве журнала измерений"),
        QString::number(card.archive.measurements));

    std::vector<int> titleRows;
    if (card.lastSnapshot) {
        // Has to be read before add, while the size is still the index of the coming row: after
        // the eleven rows above, the title gets index 11.
        titleRows.push_back(static_cast<int>(rows.size()));
        add(QStringLiteral("Параметры, считанные ") + MomentText(card.lastSnapshot->time), {});
        for (const SnapshotRow& row : SnapshotRows(card.lastSnapshot->profile, detector)) {
            // Group headings inside the snapshot are marked as titles too, again by the index they
            // are about to take.
            if (row.group) {
                titleRows.push_back(static_cast<int>(rows.size()));
            }
            add(FromUtf8(row.label), FromUtf8(row.value));
        }
    } else {
        titleRows.push_back(static_cast<int>(rows.size()));
        add(QStringLiteral("Параметры не считывались"), {});
    }
    grid_->ClearRows();
    grid_->AppendRows(std::move(rows));
    // Drops the spans of the previous card, whose titles may have been at other rows. It must stay
    // ahead of the loop, or it would undo spans made for the new titles.
    grid_->clearSpans();
    for (const int row : titleRows) {
        grid_->SetTitleRow(row);
    }
    // The hook outlives this call, so it holds its own copy of titleRows; a reference to the local
    // vector would dangle. Each Show installs a new hook that matches the new rows.
    grid_->SetBoldHook([titleRows](int row, int) {
        return std::find(titleRows.begin(), titleRows.end(), row) != titleRows.end();
    });
    // Comes last so that the columns are fitted with the new rows in place.
    grid_->FitColumns();
}

}  // namespace kavrim::ui
