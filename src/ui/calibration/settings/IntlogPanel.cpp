// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/IntlogPanel.h"

#include <QGroupBox>
#include <vector>

#include "core/base/NumberText.h"
#include "core/calibration/IntlogFile.h"
#include "core/calibration/IntlogParameters.h"
#include "ui/calibration/panel/CalibrationPageHost.h"
#include "ui/calibration/panel/ScrolledContent.h"
#include "ui/calibration/settings/IntlogListCtrl.h"
#include "ui/calibration/settings/SettingRowSet.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/StringTable.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

using L = IntlogPanel;

// Read and write codes of the rows.
constexpr std::int32_t kReadHeatingTemperature = 22;
// The heater, its temperature and the PID values have separate write codes. Writing the
// temperature also serves to start a new log in the variant without power mode, see Create().
constexpr std::int32_t kWriteHeating = 18;
constexpr std::int32_t kWriteHeatingTemperature = 23;
constexpr std::int32_t kReadPid = 29;
constexpr std::int32_t kWritePid = 30;
constexpr std::int32_t kReadParameters = 33;
constexpr std::int32_t kWriteParameters = 34;
constexpr std::int32_t kStartLog = 37;

// The group boxes are made by the panel itself.
enum : int { kSettingsGroup = 2, kParametersGroup = 3, kLogGroup = 4 };

// Size of the content inside the scroll area, in the units of the table below: the last group ends
// at 160 + 114 = 274, which leaves a margin of 4.
constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 278;

// `createId` is the id of the "Создать" button, which comes from the Kind; the constructor must
// look the button up under the same id. Entries with id -1 are captions that no code looks up.
std::vector<ControlSpec> Controls(int createId, bool powerMode) {
    using K = ControlKind;
    // The group boxes stand ahead of the controls that lie on them. They are siblings, and Qt
    // stacks later siblings on top; a box made last would cover its controls and take their
    // clicks.
    std::vector<ControlSpec> controls = {
        {kSettingsGroup, K::kCustom, "", 4, 2, 292, 92},
        {kParametersGroup, K::kCustom, "", 4, 96, 292, 62},
        {kLogGroup, K::kCustom, "", 4, 160, 292, 114},

        {L::kHeaterSwitch, K::kButton, "", 10, 13, 120, 14},
        {-1, K::kLabel, "Температура\nнагрева", 10, 28, 76, 16},
        {L::kHeatingValue, K::kLabel, "", 88, 30, 40, 12},
        {L::kHeatingRead, K::kButton, "Прочитать", 131, 30, 46, 12},
        {L::kHeatingEdit, K::kEdit, "", 180, 30, 56, 12},
        {L::kHeatingWrite, K::kButton, "Записать", 240, 30, 46, 12},
        {-1, K::kLabel, "П", 10, 48, 0, 0},
        {L::kPValue, K::kLabel, "", 88, 46, 40, 12},
        {L::kPEdit, K::kEdit, "", 180, 46, 56, 12},
        {-1, K::kLabel, "И", 10, 64, 0, 0},
        {L::kIValue, K::kLabel, "", 88, 62, 40, 12},
        {L::kIEdit, K::kEdit, "", 180, 62, 56, 12},
        {-1, K::kLabel, "Д", 10, 80, 0, 0},
        {L::kDValue, K::kLabel, "", 88, 78, 40, 12},
        {L::kDEdit, K::kEdit, "", 180, 78, 56, 12},
        {L::kPidRead, K::kButton, "Прочитать", 131, 46, 46, 12},
        {L::kPidWrite, K::kButton, "Записать", 240, 46, 46, 12},

        {-1, K::kLabel, "P1", 10, 110, 0, 0},
        {L::kP1, K::kComboList, "", 24, 108, 84, 0},
        {-1, K::kLabel, "P2", 114, 110, 0, 0},
        {L::kP2, K::kComboList, "", 128, 108, 84, 0},
        {L::kParametersRead, K::kButton, "Прочитать", 244, 108, 46, 12},
        {-1, K::kLabel, "P3", 10, 126, 0, 0},
        {L::kP3, K::kComboList, "", 24, 124, 84, 0},
        {-1, K::kLabel, "Период опроса", 114, 126, 0, 0},
        {L::kPeriod, K::kComboList, "", 172, 124, 50, 0},
        {L::kParametersWrite, K::kButton, "Записать", 244, 124, 46, 12},
        {createId, K::kButton, "Создать", 244, 140, 46, 12},

        {L::kLogList, K::kCustom, "", 10, 172, 280, 80},
        {L::kCount, K::kLabel, "", 10, 256, 50, 12},
        {L::kLogRead, K::kButton, "Прочитать", 146, 256, 46, 12},
        {L::kSave, K::kButton, "Сохранить", 194, 256, 46, 12},
        {L::kGraph, K::kButton, "График", 242, 256, 46, 12},
    };
    // These two lists exist in power mode only, so code that uses them has to test the mode first.
    if (powerMode) {
        controls.push_back({-1, K::kLabel, "Условие запуска", 10, 142, 0, 0});
        controls.push_back({L::kStartCondition, K::kComboList, "", 74, 140, 80, 0});
        controls.push_back({-1, K::kLabel, "канал", 160, 142, 0, 0});
        controls.push_back({L::kChannel, K::kComboList, "", 186, 140, 44, 0});
    }
    return controls;
}

// Supplies the widgets for the kCustom entries of the table; for other ids it has none to offer. A
// new custom control needs a case here.
QWidget* MakeControl(int id, QWidget* parent) {
    switch (id) {
        case kSettingsGroup:
            return new QGroupBox(QStringLiteral("Настройки"), parent);
        case kParametersGroup:
            return new QGroupBox(QStringLiteral("Параметры лога измерений"), parent);
        case kLogGroup:
            return new QGroupBox(QStringLiteral("Лог измерений"), parent);
        case L::kLogList:
            return new IntlogListCtrl(parent);
        default:
            return nullptr;
    }
}

// The panel, its controls built on the content of its scroll area.
QWidget* Built(QWidget* panel, int createId, bool powerMode) {
    // The controls become children of the scrolled content, not of the panel. The panel is what is
    // returned, so that the constructor can build them and look up the first one in a single
    // expression.
    QWidget* content = ScrolledContent(panel);
    SetDialogSize(content, kPanelWidth, kPanelHeight);
    BuildControls(content, Controls(createId, powerMode), MakeControl);
    KeepContentWidth(content);
    return panel;
}

// Suggested name, default extension and filters for the save dialog.
const FileRequest kLogFile{
    QStringLiteral("intlog.csv"),
    QStringLiteral("csv"),
    {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*.*)")}};

// The text of a single-value field while it is valid.
QString ValidText(const SensorValue& value) {
    return value.valid ? QString::fromStdString(value.text) : QString();
}

// Whether the sensor logs anything: the log parameters are known and one of P1..P3 names a
// quantity.
bool Logged(const SensorState& sensor) {
    // Without valid parameters the texts mean nothing, so the answer is no even if they hold
    // codes.
    if (!sensor.intlogParameters.valid) {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int64_t code = LeadingInteger(sensor.intlogParameters.texts[i]);
        // Codes 1 to 6 name a quantity: "0", "3", "0" counts as logging, "0", "0", "0" does not.
        // The fourth text is the period and is not looked at.
        if (code >= 1 && code <= 6) {
            return true;
        }
    }
    return false;
}

std::string Decimal(int value) {
    return std::to_string(value);
}

}  // namespace

IntlogPanel::IntlogPanel(Settings& context, CalibrationPageHost* host, QWidget* parent,
                         const Kind& kind)
    : SettingsPanel(context, host, parent),
      kind_(kind),
      heater_(
          RequireControl<QPushButton>(Built(this, kind.createId, kind.powerMode), kHeaterSwitch)),
      heatingValue_(RequireControl<QLabel>(this, kHeatingValue)),
      heatingEdit_(RequireControl<QLineEdit>(this, kHeatingEdit)),
      pidValues_{RequireControl<QLabel>(this, kPValue), RequireControl<QLabel>(this, kIValue),
                 RequireControl<QLabel>(this, kDValue)},
      pidEdits_{RequireControl<QLineEdit>(this, kPEdit), RequireControl<QLineEdit>(this, kIEdit),
                RequireControl<QLineEdit>(this, kDEdit)},
      parameters_{RequireControl<QComboBox>(this, kP1), RequireControl<QComboBox>(this, kP2),
                  RequireControl<QComboBox>(this, kP3)},
      period_(RequireControl<QComboBox>(this, kPeriod)),
      create_(RequireControl<QPushButton>(this, kind.createId)),
      list_(RequireControl<IntlogListCtrl>(this, kLogList)),
      count_(RequireControl<QLabel>(this, kCount)),
      logRead_(RequireControl<QPushButton>(this, kLogRead)),
      save_(RequireControl<QPushButton>(this, kSave)),
      readyButtons_{RequireControl<QPushButton>(this, kHeatingRead),
                    RequireControl<QPushButton>(this, kHeatingWrite),
                    RequireControl<QPushButton>(this, kPidRead),
                    RequireControl<QPushButton>(this, kPidWrite),
                    RequireControl<QPushButton>(this, kParametersRead),
                    RequireControl<QPushButton>(this, kParametersWrite)} {
    FlowContent(heater_->parentWidget());
    MakeValueStatic(heatingValue_);
    heatingEdit_->setText(QString::fromUtf8(kind.heatingTemperature));
    for (std::size_t i = 0; i < 3; ++i) {
        MakeValueStatic(pidValues_[i]);
        pidEdits_[i]->setText(QString::fromUtf8(kind.pid[i]));
        for (const std::string_view name : IntlogParameterItems(kind.type)) {
            parameters_[i]->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
        }
        parameters_[i]->setCurrentIndex(0);
    }
    for (const int milliseconds : kIntlogPeriodsMs) {
        period_->addItem(QStringLiteral("%1 мс").arg(milliseconds));
    }
    period_->setCurrentIndex(0);
    if (kind.powerMode) {
        startCondition_ = RequireControl<QComboBox>(this, kStartCondition);
        startCondition_->addItems({Str(167), Str(168)});
        channel_ = RequireControl<QComboBox>(this, kChannel);
        channel_->addItems({Str(169), Str(170)});
    }

    connect(heater_, &QPushButton::clicked, this, &IntlogPanel::SwitchHeater);
    connect(readyButtons_[0], &QPushButton::clicked, this,
            [this] { Read(kReadHeatingTemperature); });
    connect(readyButtons_[1], &QPushButton::clicked, this, &IntlogPanel::WriteHeatingTemperature);
    connect(readyButtons_[2], &QPushButton::clicked, this, [this] { Read(kReadPid); });
    connect(readyButtons_[3], &QPushButton::clicked, this, &IntlogPanel::WritePid);
    connect(readyButtons_[4], &QPushButton::clicked, this, [this] { Read(kReadParameters); });
    connect(readyButtons_[5], &QPushButton::clicked, this, &IntlogPanel::WriteParameters);
    connect(create_, &QPushButton::clicked, this, &IntlogPanel::Create);
    connect(logRead_, &QPushButton::clicked, this, &IntlogPanel::ReadLog);
    connect(save_, &QPushButton::clicked, this, &IntlogPanel::SaveLog);
    connect(RequireControl<QPushButton>(this, kGraph), &QPushButton::clicked, this, [this] {
        if (Host() != nullptr) {
            Host()->ShowIntlogGraph();
        }
    });
}

// Shows everything once from the engine's present state and subscribes last, so that later changes
// arrive as notifications on top of it. The rows are cleared first; otherwise a second call would
// list the records twice.
void IntlogPanel::BecomeLive() {
    if (Host() != nullptr) {
        Host()->PidPanelActivated();
    }
    UpdateButtons();
    ShowValues();
    list_->ClearRows();
    const SensorIntlog log = GetEngine().CopyIntlog();
    list_->AppendRecords(log);
    ShowCount(log.size());
    Subscriber().Subscribe(
        {kEngineStateChanged, kSequenceEnded, kSensorStateChanged, kIntlogChanged});
}

void IntlogPanel::OnNotification(const Notification& notification) {
    switch (notification.code) {
        case kEngineStateChanged:
        case kSequenceEnded:
            UpdateButtons();
            break;
        case kSensorStateChanged:
            ShowValues();
            // What may be done depends on the values too.
            UpdateButtons();
            break;
        case kIntlogChanged:
            // `wparam` carries the number of records in the engine's log. The label takes it
            // directly, and the list uses it to tell how far it is behind.
            ShowCount(notification.wparam);
            FollowLog(notification.wparam);
            break;
        default:
            break;
    }
}

// `ready` covers the reads and writes of single values, `strict` the transfer of the log, and each
// is asked of the engine separately. Reading the log needs `strict` and a logged quantity;
// creating one needs `ready` as well.
void IntlogPanel::UpdateButtons() {
    Engine& engine = GetEngine();
    const SensorState sensor = engine.CopySensorState();
    const bool ready = engine.CanStart(Operation::kReadSensorValue);
    const bool strict = engine.CanStart(Operation::kStartSensorLog);
    const bool logged = Logged(sensor);
    heater_->setEnabled(ready && sensor.heating.valid);
    for (QPushButton* button : readyButtons_) {
        button->setEnabled(ready);
    }
    // Outside power mode Create() writes back the temperature the sensor reported, so that must be
    // known first. In power mode it sends the start condition and the channel instead.
    const bool temperatureKnown = kind_.powerMode || sensor.heatingTemperature.valid;
    create_->setEnabled(ready && temperatureKnown && logged && strict);
    logRead_->setEnabled(strict && logged);
    // Saving works on the engine's copy and needs no sensor, but it is held back while a log is
    // being transferred.
    save_->setEnabled(engine.State() != kEngineSensorLog);
}

void IntlogPanel::ShowValues() {
    const SensorState sensor = GetEngine().CopySensorState();
    // The button carries no text while the state is unknown, Str(163) when the reported number is
    // not 0 and Str(164) when it is 0.
    heater_->setText(!sensor.heating.valid                      ? QString()
                     : LeadingInteger(sensor.heating.text) != 0 ? Str(163)
                                                                : Str(164));
    heatingValue_->setText(ValidText(sensor.heatingTemperature));
    for (std::size_t i = 0; i < 3; ++i) {
        pidValues_[i]->setText(sensor.pid.valid ? QString::fromStdString(sensor.pid.texts[i])
                                                : QString());
    }
    // While the parameters are not valid the lists keep what the user chose. Once they are, each
    // sensor update sets the lists to the reported values, and a choice not yet written is
    // replaced.
    if (sensor.intlogParameters.valid) {
        for (std::size_t i = 0; i < 3; ++i) {
            parameters_[i]->setCurrentIndex(
                IntlogItemOfCode(kind_.type, LeadingInteger(sensor.intlogParameters.texts[i])));
        }
        const auto period = IntlogPeriodItem(LeadingInteger(sensor.intlogParameters.texts[3]));
        // A reported period that is not in the list leaves it without a selection.
        period_->setCurrentIndex(period.value_or(-1));
    }
    std::vector<QString> names;
    for (const std::string_view name : IntlogColumnNames(kind_.type, sensor)) {
        names.push_back(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    }
    list_->SetColumnNames(names);
}

// An empty log shows a blank, not "0".
void IntlogPanel::ShowCount(std::size_t count) {
    count_->setText(count == 0 ? QString() : QString::number(count));
}

// Empties only the view; the engine's log is untouched. The next kIntlogChanged with a count above
// 0 fills the list again from record 0.
void IntlogPanel::ClearLog() {
    list_->ClearRows();
    ShowCount(0);
}

// With 3 rows and a count of 5, records are copied from index 3 on and become rows 4 and 5. With a
// count of 2 the log has been restarted or shortened: the rows are cleared and copied again from
// 0.
void IntlogPanel::FollowLog(std::size_t count) {
    list_->Follow(count, [this](std::size_t from) { return GetEngine().CopyIntlog(from); });
}

// Values the caller leaves out go to the engine as empty strings. True means that the engine
// accepted the request, not that the sensor has the value; after a refusal the buttons are set to
// the engine's present state.
bool IntlogPanel::Write(std::int32_t code, std::array<std::string, 5> values) {
    SensorWriteRequest request;
    request.code = code;
    request.values = std::move(values);
    if (!GetEngine().WriteSensorValue(request)) {
        UpdateButtons();
        return false;
    }
    return true;
}

void IntlogPanel::Read(std::int32_t code) {
    if (!GetEngine().ReadSensorValue(code)) {
        UpdateButtons();
    }
}

void IntlogPanel::SwitchHeater() {
    const SensorState sensor = GetEngine().CopySensorState();
    if (!sensor.heating.valid) {
        return;
    }
    ClearLog();
    // Any number other than 0 counts as on and is answered with "0"; 0 is answered with "2". The
    // label is left alone until the sensor state changes.
    Write(kWriteHeating, {LeadingInteger(sensor.heating.text) != 0 ? "0" : "2"});
}

// The text is sent as typed apart from outer spaces, with no check that it is a number. The listed
// records are dropped because this write starts a new log.
void IntlogPanel::WriteHeatingTemperature() {
    const QString text = heatingEdit_->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    ClearLog();
    Write(kWriteHeatingTemperature, {text.toStdString()});
}

// All three values go out in one request, so a single empty field stops the write. The last two
// places of the request stay empty, and the listed log is kept.
void IntlogPanel::WritePid() {
    std::array<std::string, 5> values;
    for (std::size_t i = 0; i < 3; ++i) {
        const QString text = pidEdits_[i]->text().trimmed();
        if (text.isEmpty()) {
            return;
        }
        values[i] = text.toStdString();
    }
    Write(kWritePid, std::move(values));
}

void IntlogPanel::WriteParameters() {
    std::array<std::string, 5> values;
    for (std::size_t i = 0; i < 3; ++i) {
        // A list without a selection has index -1 and is treated as its first item; this keeps the
        // index valid for the period array below too.
        const int item = std::max(parameters_[i]->currentIndex(), 0);
        values[i] = std::to_string(IntlogCodeOfItem(kind_.type, item));
    }
    const int period = std::max(period_->currentIndex(), 0);
    // The period goes out as milliseconds minus one: a period of 100 ms would be sent as "99".
    values[3] = Decimal(kIntlogPeriodsMs[static_cast<std::size_t>(period)] - 1);
    Write(kWriteParameters, std::move(values));
}

// Starts a new log in one of two ways. In power mode a request of its own carries the indices of
// the start condition and the channel, for example "0" and "1"; otherwise the heating temperature
// is written again.
void IntlogPanel::Create() {
    ClearLog();
    if (kind_.powerMode) {
        Write(kStartLog, {Decimal(std::max(startCondition_->currentIndex(), 0)),
                          Decimal(std::max(channel_->currentIndex(), 0))});
        return;
    }
    // The temperature the sensor reported, not the edit: writing it starts a new log.
    const SensorState sensor = GetEngine().CopySensorState();
    // UpdateButtons() requires a valid temperature too, but the state may have changed since; with
    // nothing to send, no request is made.
    if (sensor.heatingTemperature.valid && !sensor.heatingTemperature.text.empty()) {
        Write(kWriteHeatingTemperature, {sensor.heatingTemperature.text});
    }
}

// The list is emptied before the transfer starts, so that the records it brings are numbered from
// 1. They arrive through kIntlogChanged.
void IntlogPanel::ReadLog() {
    ClearLog();
    if (!GetEngine().StartSensorLog()) {
        UpdateButtons();
    }
}

void IntlogPanel::SaveLog() {
    // The log is copied before the dialog opens: records that arrive while the user picks a file
    // are not saved, and an empty log brings up no dialog. The sensor state passed along is the
    // one at the time of writing.
    const SensorIntlog log = GetEngine().CopyIntlog();
    if (log.empty()) {
        return;
    }
    const QString path = Context().Ask().SaveFile(this, kLogFile);
    if (path.isEmpty()) {
        return;
    }
    // A file that cannot be written is left without a word, as a failed save of the log has
    // always been.
    WriteIntlogFile(path.toStdString(), log, GetEngine().CopySensorState());
}

// Variant for SensorType::Semi: the edits start with 400 for the heating temperature and 100, 50,
// 0 for PID, and Create() rewrites the reported temperature.
IntdlgSemiLog::IntdlgSemiLog(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : IntlogPanel(context, host, parent,
                  {SensorType::Semi, "400", {"100", "50", "0"}, kCreate, false}) {}

// Variant for SensorType::TcatPWR: the edits start with 450 and 10, 200, 0. Power mode adds the
// start condition and channel lists, and Create() sends kStartLog.
IntdlgTCatpwrLog::IntdlgTCatpwrLog(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : IntlogPanel(context, host, parent,
                  {SensorType::TcatPWR, "450", {"10", "200", "0"}, kCreate, true}) {}

}  // namespace kavrim::ui
