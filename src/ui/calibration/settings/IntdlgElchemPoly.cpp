// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/IntdlgElchemPoly.h"

#include <QSignalBlocker>
#include <vector>

#include "ui/calibration/settings/SettingRowSet.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/EngineEvent.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

using D = IntdlgElchemPoly;

// Lets the user read and write five polynomial coefficients and keep named sets of them. The
// labels show what the sensor last reported, and the edits hold what will be written or saved.
// Read and Write only start engine operations; results come back as notifications, which event
// turns into fresh labels and button states. Profiles go from the store into `stored_`, from there
// into the combo box and the edits, and Save takes them the other way.
constexpr int kLine = 16;
// K0..K4 are read and written together.
constexpr std::int32_t kCoefficientsReadCode = 16;
constexpr std::int32_t kCoefficientsWriteCode = 17;
constexpr std::array<const char*, 5> kNames = {"K0", "K1", "K2", "K3", "K4"};
// Put into the edits at the start and again whenever the profile list's text matches no stored
// profile.
constexpr std::array<const char*, 5> kDefaults = {"1", "0", "0", "0", "0"};

std::vector<ControlSpec> Controls() {
    std::vector<ControlSpec> controls;
    for (int i = 0; i < 5; ++i) {
        const int y = 7 + i * kLine;
        const auto index = static_cast<std::size_t>(i);
        controls.push_back({-1, ControlKind::kLabel, kNames[index], 7, y + 2, 0, 0});
        // Label and edit ids alternate: K2 has label 1150 and edit 1151. The constructor finds the
        // controls by the same formula.
        controls.push_back({D::kFirstValue + 2 * i, ControlKind::kLabel, "", 24, y, 64, 12});
        controls.push_back(
            {D::kFirstValue + 2 * i + 1, ControlKind::kEdit, kDefaults[index], 92, y, 64, 12});
    }
    controls.push_back({D::kRead, ControlKind::kButton, "Прочитать", 162, 7, 54, 14});
    controls.push_back({D::kWrite, ControlKind::kButton, "Записать", 162, 25, 54, 14});
    // Below the five coefficient lines: 7 + 80 + 6 = 93. Built adds 22 to the same sum for a
    // dialog height of 115, so the two must change together.
    const int profileY = 7 + 5 * kLine + 6;
    controls.push_back({-1, ControlKind::kLabel, "Профиль", 7, profileY + 2, 0, 0});
    controls.push_back({D::kProfile, ControlKind::kComboEdit, "", 46, profileY, 110, 0});
    controls.push_back({D::kSave, ControlKind::kButton, "Сохранить", 162, profileY, 54, 14});
    return controls;
}

// Returns the dialog so that the controls can be built inside the constructor's initializer list.
// It runs while `read_` is initialized, so `read_` must stay declared before the other controls
// looked up there.
QWidget* Built(QDialog* dialog) {
    SetFixedDialogSize(dialog, 223, 7 + 5 * kLine + 6 + 22);
    BuildControls(dialog, Controls());
    return dialog;
}

}  // namespace

IntdlgElchemPoly::IntdlgElchemPoly(Settings& settings, PolyProfileList list, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      list_(list),
      subscriber_(this, settings.Poster(), settings.GetEngine()),
      read_(RequireControl<QPushButton>(Built(this), kRead)),
      write_(RequireControl<QPushButton>(this, kWrite)),
      save_(RequireControl<QPushButton>(this, kSave)),
      profiles_(RequireControl<QComboBox>(this, kProfile)) {
    // Qt deletes the dialog on closing, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Параметры полинома термокоррекции"));
    for (int i = 0; i < 5; ++i) {
        const auto index = static_cast<std::size_t>(i);
        values_[index] = RequireControl<QLabel>(this, kFirstValue + 2 * i);
        MakeValueStatic(values_[index]);
        edits_[index] = RequireControl<QLineEdit>(this, kFirstValue + 2 * i + 1);
    }
    // The typed text of the profile list is only a name to save under.
    profiles_->setInsertPolicy(QComboBox::NoInsert);
    for (QPushButton* button : {read_, write_, save_}) {
        // Buttons in a QDialog are auto-default otherwise, and Enter in an edit would click one of
        // them.
        button->setAutoDefault(false);
    }
    connect(read_, &QPushButton::clicked, this, &IntdlgElchemPoly::Read);
    connect(write_, &QPushButton::clicked, this, &IntdlgElchemPoly::Write);
    connect(save_, &QPushButton::clicked, this, &IntdlgElchemPoly::Save);
    // This signal comes from the user's choice, not from setCurrentIndex, so FillProfiles loads
    // the profile itself.
    connect(profiles_, &QComboBox::activated, this, [this] { LoadSelectedProfile(); });

    UpdateButtons();
    ShowValues();
    stored_ = ReadPolyProfiles(settings_.Store(), list_);
    FillProfiles();
    subscriber_.Subscribe({kEngineStateChanged, kSequenceEnded, kSensorStateChanged});
}

bool IntdlgElchemPoly::event(QEvent* event) {
    if (event->type() != EngineEvent::EventType()) {
        return QDialog::event(event);
    }
    switch (static_cast<EngineEvent*>(event)->GetNotification().code) {
        case kEngineStateChanged:
        case kSequenceEnded:
            UpdateButtons();
            break;
        case kSensorStateChanged:
            ShowValues();
            break;
        default:
            break;
    }
    // Engine events end here, including codes the dialog has no use for.
    return true;
}

void IntdlgElchemPoly::UpdateButtons() {
    const bool ready = settings_.GetEngine().CanStart(Operation::kReadSensorValue);
    read_->setEnabled(ready);
    write_->setEnabled(ready);
}

// Touches the labels only, so a sensor update never overwrites what is being typed. A coefficient
// that is not valid is shown blank.
void IntdlgElchemPoly::ShowValues() {
    const SensorState sensor = settings_.GetEngine().CopySensorState();
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i]->setText(sensor.polynomialValid[i] ? QString::fromStdString(sensor.polynomial[i])
                                                      : QString());
    }
}

void IntdlgElchemPoly::FillProfiles(const std::string& selected) {
    {
        // Holds back the combo box's signals while the list is cleared and refilled.
        const QSignalBlocker quiet(profiles_);
        profiles_->clear();
        int chosen = -1;
        for (std::size_t i = 0; i < stored_.size(); ++i) {
            profiles_->addItem(QString::fromStdString(stored_[i].name));
            if (!selected.empty() && stored_[i].name == selected) {
                chosen = static_cast<int>(i);
            }
        }
        // With three profiles and no name given this selects index 2; with none stored it is -1,
        // no selection.
        profiles_->setCurrentIndex(chosen >= 0 ? chosen : profiles_->count() - 1);
    }
    LoadSelectedProfile();
}

// Looks the profile up by the text shown, not by index, and replaces all five edits, so unsaved
// typing is lost.
void IntdlgElchemPoly::LoadSelectedProfile() {
    const LmpPolyProfile* profile =
        FindPolyProfile(stored_, profiles_->currentText().toStdString());
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i]->setText(profile != nullptr ? QString::fromStdString(profile->values[i])
                                              : QString::fromUtf8(kDefaults[i]));
    }
}

// Checks only that each text is present; it is passed on as typed, without being parsed as a
// number.
std::optional<std::array<std::string, 5>> IntdlgElchemPoly::Coefficients() const {
    std::array<std::string, 5> texts;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const QString text = edits_[i]->text().trimmed();
        if (text.isEmpty()) {
            return std::nullopt;
        }
        texts[i] = text.toStdString();
    }
    return texts;
}

// Only starts the reading; the values reach the labels through kSensorStateChanged. If the engine
// refuses, the buttons are brought up to date.
void IntdlgElchemPoly::Read() {
    if (!settings_.GetEngine().ReadSensorValue(kCoefficientsReadCode)) {
        UpdateButtons();
    }
}

void IntdlgElchemPoly::Write() {
    const auto coefficients = Coefficients();
    // One empty edit stops the whole write, as the coefficients are sent as a set.
    if (!coefficients) {
        return;
    }
    SensorWriteRequest request;
    request.code = kCoefficientsWriteCode;
    request.values = *coefficients;
    if (!settings_.GetEngine().WriteSensorValue(request)) {
        UpdateButtons();
    }
}

void IntdlgElchemPoly::Save() {
    const auto coefficients = Coefficients();
    const std::string name = profiles_->currentText().trimmed().toStdString();
    if (!coefficients || name.empty()) {
        return;
    }
    // The list in memory is changed first because the whole of it is then written to the store.
    // Refilling by name selects the saved profile again.
    PutPolyProfile(stored_, {name, *coefficients});
    WritePolyProfiles(settings_.Store(), list_, stored_);
    settings_.SaveStore();
    FillProfiles(name);
}

}  // namespace kavrim::ui
