// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/history/HistoryDates.h"
#include "core/history/HistoryRecords.h"

class QLabel;
class QPushButton;

namespace kavrim::ui {

class HistoryList;

// "Калибровки": every calibration command of the detector, newest first, with what the sensor
// showed before and after it; "Сертификат" and "Печать" make the calibration certificate of the
// chosen calibration's day (the latest day when none is chosen). Rows are kept by calibration id.
class CalibrationsTab final : public QWidget {
    Q_OBJECT

  public:
    enum : int { kGrid = 2451, kCertificate = 2452, kPrint = 2453, kDay = 2454 };

    explicit CalibrationsTab(QWidget* parent = nullptr);

    void Show(const std::vector<CalibrationRecord>& calibrations);
    // The day the certificate buttons make it for; none while there is no calibration.
    std::optional<CalendarDate> CertificateDay() const;
    HistoryList& Grid() { return *grid_; }

  signals:
    void CertificateRequested(const kavrim::CalendarDate& day, bool print);

  private:
    void UpdateDay();
    // The calibration of that id; null when the list has none.
    const CalibrationRecord* Find(std::int64_t id) const;

    HistoryList* grid_;
    QLabel* day_;
    QPushButton* certificate_;
    QPushButton* print_;
    std::vector<CalibrationRecord> calibrations_;
};

}  // namespace kavrim::ui
