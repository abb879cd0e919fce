// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstdint>

#include "core/sensors/SensorType.h"
#include "ui/calibration/panel/SettingsPanel.h"

namespace kavrim::ui {

class IntlogListCtrl;

// The "Настройка ПИД" tab of a heated sensor: the heater switch, the heating temperature, the
// PID coefficients, which quantities the sensor logs and how often, a new log, reading the log
// into the engine, the log as a list, saved as "intlog.csv" and drawn by the page's log graph.
// While it is live the page polls nothing of its own (the log and the loop cannot run together).
class IntlogPanel : public SettingsPanel {
    Q_OBJECT

  public:
    enum : int {
        kHeaterSwitch = 1113,
        kHeatingValue = 1065,
        kHeatingRead = 1066,
        kHeatingEdit = 1067,
        kHeatingWrite = 1068,
        kPValue = 1093,
        kPEdit = 1094,
        kPidRead = 1095,
        kPidWrite = 1096,
        kIValue = 1097,
        kIEdit = 1098,
        kDValue = 1099,
        kDEdit = 1100,
        kParametersRead = 1101,
        kP1 = 1102,
        kPeriod = 1103,
        kP2 = 1104,
        kP3 = 1105,
        kParametersWrite = 1106,
        kLogList = 1107,
        kLogRead = 1108,
        kGraph = 1109,
        kSave = 1110,
        kCount = 1112,
        kStartCondition = 1116,  // power-mode only
        kChannel = 1117,         // power-mode only
    };

    // "Создать" of the panel.
    int CreateId() const { return kind_.createId; }
    IntlogListCtrl& LogList() const { return *list_; }

  protected:
    struct Kind {
        SensorType type;  // whose log names and codes the lists use
        const char* heatingTemperature;
        std::array<const char*, 3> pid;
        int createId;
        bool powerMode;  // the start condition and channel lists; "Создать" writes them
    };

    IntlogPanel(Settings& context, CalibrationPageHost* host, QWidget* parent, const Kind& kind);

    void BecomeLive() override;
    void OnNotification(const Notification& notification) override;

  private:
    void UpdateButtons();
    void ShowValues();
    void ShowCount(std::size_t count);
    void ClearLog();
    void FollowLog(std::size_t count);
    bool Write(std::int32_t code, std::array<std::string, 5> values);
    void Read(std::int32_t code);

    void SwitchHeater();
    void WriteHeatingTemperature();
    void WritePid();
    void WriteParameters();
    void Create();
    void ReadLog();
    void SaveLog();

    const Kind kind_;
    QPushButton* heater_;
    QLabel* heatingValue_;
    QLineEdit* heatingEdit_;
    std::array<QLabel*, 3> pidValues_;
    std::array<QLineEdit*, 3> pidEdits_;
    std::array<QComboBox*, 3> parameters_;
    QComboBox* period_;
    QComboBox* startCondition_ = nullptr;
    QComboBox* channel_ = nullptr;
    QPushButton* create_;
    IntlogListCtrl* list_;
    QLabel* count_;
    QPushButton* logRead_;
    QPushButton* save_;
    std::array<QPushButton*, 6> readyButtons_;
};

// The semiconductor sensor's PID and log panel.
class IntdlgSemiLog final : public IntlogPanel {
    Q_OBJECT

  public:
    static constexpr int kCreate = 1111;
    IntdlgSemiLog(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// The thermocatalytic power-mode sensor's PID and log panel.
class IntdlgTCatpwrLog final : public IntlogPanel {
    Q_OBJECT

  public:
    static constexpr int kCreate = 1114;
    IntdlgTCatpwrLog(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

}  // namespace kavrim::ui
