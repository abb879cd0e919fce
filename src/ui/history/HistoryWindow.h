// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "core/history/Certificate.h"
#include "core/history/HistoryDates.h"
#include "core/history/HistoryRecords.h"
#include "core/settings/HistorySettings.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace kavrim::ui {

class ArchivedJournalTab;
class CalibrationsTab;
class DetectorCardTab;
class HistoryList;
class HistoryWatch;
class SensitivityTab;
class SensorsTab;
class Settings;

// "История": the detectors the tool has seen and the chosen one's card (identity and last
// parameters, sensors, calibrations with the certificate, the archived journals, the sensors'
// sensitivity over their calibrations). Non-modal and resizable; it reads the history file on a
// connection of its own and follows every new recording while it is open.
class HistoryWindow final : public QDialog {
    Q_OBJECT

  public:
    enum : int {
        kFilter = 2411,
        kDetectors = 2412,
        kTabs = 2420,
        kStatus = 2401,
    };
    enum Tab : int {
        kCardTab,
        kSensorsTab,
        kCalibrationsTab,
        kEventsTab,
        kMeasurementsTab,
        kSensitivityTab,
    };

    explicit HistoryWindow(Settings& settings, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // Chooses the detector in the list (the filter is cleared when it hides it); false when the
    // history does not hold it.
    bool ChooseDetector(const std::string& serial);
    // The detector whose card is shown; empty for none.
    const std::string& Chosen() const { return chosen_; }
    // Reads the history again now, as a new recording makes it.
    void Refresh();

    HistoryList& Detectors() { return *detectors_; }
    QTabWidget& Tabs() { return *tabs_; }
    DetectorCardTab& Card() { return *card_; }
    SensorsTab& Sensors() { return *sensors_; }
    CalibrationsTab& Calibrations() { return *calibrations_; }
    ArchivedJournalTab& Events() { return *events_; }
    ArchivedJournalTab& Measurements() { return *measurements_; }
    SensitivityTab& Sensitivity() { return *sensitivity_; }
    HistoryWatch& Watch() { return *watch_; }

    // The certificate of the chosen detector for `day`; none (with the user told why) when the
    // history holds no calibration of it that day.
    std::optional<Certificate> MakeCertificate(const CalendarDate& day);

    void accept() override {}  // Enter: ignored

  private:
    void FillDetectors();
    void ShowCard();
    void OnDetectorChosen();
    void ChooseConnected();
    void OnCertificate(const CalendarDate& day, bool print);
    void ShowStatus();

    Settings& settings_;
    const HistorySettings historySettings_;
    HistoryWatch* watch_;
    QLineEdit* filter_;
    HistoryList* detectors_;
    QTabWidget* tabs_;
    DetectorCardTab* card_;
    SensorsTab* sensors_;
    CalibrationsTab* calibrations_;
    ArchivedJournalTab* events_;
    ArchivedJournalTab* measurements_;
    SensitivityTab* sensitivity_;
    QLabel* status_;
    std::vector<HistoryDetector> all_;
    std::string chosen_;
    bool connectedChosen_ = false;
};

}  // namespace kavrim::ui
