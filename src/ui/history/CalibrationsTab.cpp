// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/CalibrationsTab.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/history/HistoryGrid.h"
#include "ui/history/HistoryTexts.h"

namespace kavrim::ui {

// Lists a detector's calibration commands and offers a certificate for one day of them. Show keeps
// its own copy of the records and gives each grid row its record's id; the colour hook and
// CertificateDay get from a row back to the record through Find. Both a selection change and Show
// run UpdateDay, which sets the label and enables the buttons. The buttons make no document
// themselves: they emit CertificateRequested with the day and a flag that is true for printing.
CalibrationsTab::CalibrationsTab(QWidget* parent)
    : QWidget(parent),
      grid_(new HistoryList(this)),
      day_(new QLabel(this)),
      certificate_(new QPushButton(QStringLiteral("Сертификат..."), this)),
      print_(new QPushButton(QStringLiteral("Печать..."), this)) {
    grid_->setObjectName(QString::number(kGrid));
    day_->setObjectName(QString::number(kDay));
    certificate_->setObjectName(QString::number(kCertificate));
    print_->setObjectName(QString::number(kPrint));
    const QString side = QStringLiteral("100.0; V1=0.000 C1=0.000");
    grid_->SetColumns(
        {FittedColumn(*grid_, QStringLiteral("Время"), QStringLiteral("00.00.0000 00:00:00")),
         FittedColumn(*grid_, QStringLiteral("Канал"), QStringLiteral("7")),
         FittedColumn(*grid_, QStringLiteral("Сенсор"), QStringLiteral("ТК-401 S-000000")),
         FittedColumn(*grid_, QStringLiteral("Точка"), QStringLiteral("C2")),
         FittedColumn(*grid_, QStringLiteral("Значение"), QStringLiteral("1000.0")),
         FittedColumn(*grid_, QStringLiteral("До калибровки"), side),
         FittedColumn(*grid_, QStringLiteral("После калибровки"), side),
         FittedColumn(*grid_, QStringLiteral("Результат"), QStringLiteral("не выполнена")),
         FittedColumn(*grid_, QStringLiteral("Техник"), QString())});
    grid_->SetEmptyText(QStringLiteral("Калибровок этого газоанализатора не было."));
    // The row is matched to its record by id, not by position, so the colour does not depend on
    // the grid and calibrations_ sharing an order. An id without a record keeps the default
    // colours.
    grid_->SetColourHook([this](int row, int) {
        CellColours colours;
        const CalibrationRecord* calibration = Find(grid_->ItemData(row));
        if (calibration != nullptr && !calibration->ok) {
            colours.text = QColor(200, 0, 0);
        }
        return colours;
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(day_, 1);
    buttons->addWidget(certificate_);
    buttons->addWidget(print_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CalibrationsTab::UpdateDay);
    connect(certificate_, &QPushButton::clicked, this, [this] {
        // The day is worked out again at the click by the same function that fills the label, so
        // the certificate is requested for the day on show.
        if (const auto day = CertificateDay()) {
            emit CertificateRequested(*day, false);
        }
    });
    connect(print_, &QPushButton::clicked, this, [this] {
        if (const auto day = CertificateDay()) {
            emit CertificateRequested(*day, true);
        }
    });
    UpdateDay();
}

void CalibrationsTab::Show(const std::vector<CalibrationRecord>& calibrations) {
    // Replaced before the grid rows, because the colour hook and the selection handler look ids up
    // in calibrations_ and may run while the rows change.
    calibrations_ = calibrations;
    std::vector<GridRow> rows;
    rows.reserve(calibrations.size());
    for (const CalibrationRecord& c : calibrations) {
        QString sensor = FromUtf8(c.sensorType);
        // The space is added only together with a serial, so a sensor without one shows its bare
        // type.
        if (!c.sensorSerial.empty()) {
            sensor += QLatin1Char(' ') + FromUtf8(c.sensorSerial);
        }
        rows.push_back({{MomentText(c.time), QString::number(c.channel), sensor, FromUtf8(c.point),
                         ValueText(c.value), SideText(c.asFound), SideText(c.asLeft), ResultText(c),
                         FromUtf8(c.technician)},
                        c.id});
    }
    ReplaceRows(*grid_, std::move(rows));
    // Called explicitly because new rows need not change the selection, yet the first record, and
    // with it the default day, may differ.
    UpdateDay();
}

std::optional<CalendarDate> CalibrationsTab::CertificateDay() const {
    if (calibrations_.empty()) {
        return std::nullopt;
    }
    const CalibrationRecord* chosen = Find(ChosenItem(*grid_));
    // The first record stands for the latest day only as long as the caller passes the list newest
    // first; nothing here sorts it.
    return LocalDayOf(chosen != nullptr ? chosen->time : calibrations_.front().time);
}

// The returned pointer points into calibrations_, so it must not be kept past the next Show, which
// overwrites the vector.
const CalibrationRecord* CalibrationsTab::Find(std::int64_t id) const {
    for (const CalibrationRecord& calibration : calibrations_) {
        if (calibration.id == id) {
            return &calibration;
        }
    }
    return nullptr;
}

void CalibrationsTab::UpdateDay() {
    const auto day = CertificateDay();
    certificate_->setEnabled(day.has_value());
    print_->setEnabled(day.has_value());
    day_->setText(day ? QStringLiteral("Сертификат калибровки за ") + DateText(day) : QString());
}

}  // namespace kavrim::ui
