// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <memory>

#include "core/calibration/LoopMeasurementRequest.h"
#include "core/calibration/LoopRequestBuilder.h"
#include "core/calibration/MoreloopFamilies.h"
#include "ui/calibration/panel/CalibrationPageHost.h"
#include "ui/calibration/settings/IntlogGraphFrame.h"
#include "ui/page/ReadWritePage.h"

namespace kavrim::ui {

class GraphWnd;
class LivePanel;
class MoreloopDlg;
class SensorTextBox;
class SettingsPanel;

// The fifth tab, "Калибровка сенсора": one sensor channel at a time. It names the sensor and
// shows its concentration, hosts the settings panel and the calibration panel of the sensor's
// type, drives the calibration loop (what it polls, how often, cyclic heating, the loop file)
// and draws its last points, and runs the exchange log and the factory settings. All sensor
// traffic is the engine's; the page builds requests, starts operations and shows copies.
class CalibrationDialog final : public ReadWritePage, public CalibrationPageHost {
    Q_OBJECT

  public:
    enum : int {
        kChannel = 1005,
        kReread = 1006,
        kSensorProps = 1029,
        kDialogPlace = 1036,
        kCalibrationPlace = 1084,
        kGraphPlace = 1028,
        kPollingPeriod = 1032,
        kConcentration = 1019,
        kConcentrationBox = 1033,
        kConcentrationOnGraph = 1058,
        kCyclic = 1011,
        kCyclePeriod = 1012,
        kHeatingLabel = 1165,
        kHeatingDown = 1162,
        kHeatingValue = 1164,
        kHeatingUp = 1163,
        kMore = 1069,
        kToFile = 1064,
        kFactoryLoad = 1161,
        kFactorySave = 1160,
        kExchangeLog = 1063,
        kPollingGroup = 2001,  // the "Опрос" frame, which has no id of its own
    };
    static constexpr int kNoType = static_cast<int>(SensorType::Other);
    static constexpr int kHeatingLimitMs = 500;
    static constexpr int kHeatingStepMs = 10;
    // The polling periods (index 2 at start) and the cycle periods, in milliseconds.
    static constexpr std::array<int, 7> kPollingPeriodsMs = {100,  200,  500,  1000,
                                                             2000, 5000, 10000};
    static constexpr std::array<int, 5> kCyclePeriodsMs = {10000, 20000, 30000, 45000, 60000};

    explicit CalibrationDialog(Settings& settings, QWidget* parent = nullptr);
    ~CalibrationDialog() override;

    // CalibrationPageHost: each carried out at the next turn of the event loop.
    void ResendLoopRequest() override;
    void ExtrasChanged(bool rebuildRequest, bool recomputeSeries) override;
    void PidPanelActivated() override;
    // Opens the internal-log graph window, or leaves the open one as it is.
    void ShowIntlogGraph() override;

    // What the page shows and would send (tests and screenshots).
    LoopMeasurementRequest BuildLoopRequest();
    GraphWnd* Graph() const { return graph_; }
    QString SensorText() const;
    QString ConcentrationText() const;
    int HeatingAdjustment() const { return heatingMs_; }
    int ShownSettingsType() const { return shownSettingsType_; }
    int ShownCalibrationType() const { return shownCalibrationType_; }
    // In how many columns the shown settings panel stands.
    int SettingsColumns() const { return settingsColumns_; }
    SettingsPanel* SettingsPanelAt(int slot) const;
    LivePanel* CalibrationPanelAt(int slot) const;
    MoreloopDlg* Extras(MoreloopFamily family) const;
    // The internal-log graph window while it is open; null otherwise.
    IntlogGraphFrame* IntlogGraph() const { return intlogGraph_; }
    const MoreloopChoice& ExtrasChoice(MoreloopFamily family) const;
    bool AccessOn() const { return access_; }

  protected:
    void Activate() override;
    void Deactivate() override;
    void OnNotification(const Notification& notification) override;

  private:
    void ShowRereadProgress();
    // What the controls and the open extras dialog choose for the loop.
    LoopChoices Choices() const;
    void UpdateControlStates();
    void SendLoopRequest();
    void RecomputeSeries();
    void TakePoints();
    void OnSensorStateChanged(bool closeOtherExtras);
    void ShowPanels(SensorType type);
    // Puts the graph and the two places for the shown panels (CalibrationPlaces).
    void ArrangePlaces(const QRect& page);
    void CloseExtras(MoreloopFamily family);
    void CloseAllExtras();
    bool AnyExtrasOpen() const;

    void Reread();
    void OnChannelChanged();
    void OnConcentration();
    void OnCyclic();
    void AdjustHeating(int step);
    void ShowHeating();
    void OnToFile(bool checked);
    void OnExchangeLog();
    void OnFactoryLoad();
    void OnFactorySave();
    void OnMore();
    void QueueRequest();
    void QueueSeries();
    // `step` at the next turn of the event loop, once however often it is asked for until then.
    void RunOnceLater(bool& queued, void (CalibrationDialog::*step)());

    QComboBox* const channel_;
    SensorTextBox* const sensorProps_;
    SensorTextBox* const concentrationBox_;
    GraphWnd* const graph_;
    QWidget* const dialogPlace_;
    QWidget* const calibrationPlace_;
    QComboBox* const pollingPeriod_;
    QCheckBox* const concentration_;
    QCheckBox* const concentrationOnGraph_;
    QCheckBox* const cyclic_;
    QComboBox* const cyclePeriod_;
    QLabel* const heatingLabel_;
    QToolButton* const heatingDown_;
    QLabel* const heatingValue_;
    QToolButton* const heatingUp_;
    QPushButton* const more_;
    QPushButton* const toFile_;
    QPushButton* const factoryLoad_;
    QPushButton* const factorySave_;
    QPushButton* const exchangeLog_;

    std::array<std::unique_ptr<SettingsPanel>, 7> settingsPanels_;
    std::array<std::unique_ptr<LivePanel>, 3> calibrationPanels_;
    int shownSettingsType_ = kNoType;
    int shownCalibrationType_ = kNoType;
    int settingsColumns_ = 1;

    std::array<MoreloopChoice, kMoreloopFamilyCount> extrasChoices_;
    std::array<QPointer<MoreloopDlg>, kMoreloopFamilyCount> extras_;
    QPointer<IntlogGraphFrame> intlogGraph_;

    bool reopenExtras_ = true;
    int heatingMs_ = 0;
    bool access_ = false;
    QString loopFile_;
    bool requestQueued_ = false;
    bool seriesQueued_ = false;
    bool pointsQueued_ = false;
    bool closing_ = false;
};

}  // namespace kavrim::ui
