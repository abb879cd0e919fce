// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/CalibTemperaturePanels.h"

#include <QPushButton>
#include <cctype>
#include <charconv>
#include <vector>

#include "ui/kit/ControlTable.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/StringTable.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

using P = CalibTemperaturePanel;

// Ids of the value labels. One index serves the ids, the captions below, values_ and the texts of
// referenceResistances alike, so a change of order here has to be made in all of them.
constexpr std::array<int, 4> kValueIds = {1099, 1100, 1101, 1102};
constexpr std::array<const char*, 2> kOneHeater = {"R(t=20)", "R(изм)"};
constexpr std::array<const char*, 4> kTwoHeaters = {"R CAT(t=20)", "R CAT(изм)", "R PLT(t=20)",
                                                    "R PLT(изм)"};

std::vector<ControlSpec> PanelControls(int elements) {
    std::vector<ControlSpec> controls = {
        {-1, ControlKind::kLabel, "Температура", 4, 6, 50, 8},
        {P::kTemperature, ControlKind::kEdit, "", 58, 4, 40, 13},
        {P::kCalibrate, ControlKind::kButton, "Калибровка", 104, 4, 60, 13},
        {P::kRead, ControlKind::kButton, "Прочитать", 168, 4, 60, 13},
    };
    for (int i = 0; i < 2 * elements; ++i) {
        const int column = i % 2;
        const int line = i / 2;
        const char* label = elements == 1 ? kOneHeater[static_cast<std::size_t>(i)]
                                          : kTwoHeaters[static_cast<std::size_t>(i)];
        const int x = 4 + column * 124;
        const int y = 24 + line * 14;
        controls.push_back({-1, ControlKind::kLabel, label, x, y, 52, 8});
        controls.push_back(
            {kValueIds[static_cast<std::size_t>(i)], ControlKind::kLabel, "", x + 56, y, 56, 8});
    }
    return controls;
}

}  // namespace

int HeatingNumber(const std::string& text) {
    std::size_t start = 0;
    // std::from_chars skips no leading blanks and takes no plus sign, though it does take a minus,
    // so both are stepped over by hand.
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])) != 0) {
        ++start;
    }
    int number = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, number);
    (void)end;
    // Whatever follows the digits is ignored. A number too large for an int gives 0, like a text
    // without one.
    return error == std::errc() ? number : 0;
}

CalibTemperaturePanel::CalibTemperaturePanel(Settings& context, CalibrationPageHost* host,
                                             QWidget* parent, int elements, std::int32_t readCode,
                                             std::int32_t writeCode)
    : CalibLeafPanel(context, host, parent), readCode_(readCode), writeCode_(writeCode) {
    SetDialogSize(this, 244, 70);
    const std::vector<ControlSpec> controls = PanelControls(elements);
    BuildControls(this, controls);
    temperature_ = RequireControl<QLineEdit>(this, kTemperature);
    temperature_->setText(QStringLiteral("23"));
    // With one heater the last two entries of values_ stay null, and ShowValues passes over them.
    for (int i = 0; i < 2 * elements; ++i) {
        values_[static_cast<std::size_t>(i)] =
            RequireControl<QLabel>(this, kValueIds[static_cast<std::size_t>(i)]);
    }
    auto* calibrate = RequireControl<QPushButton>(this, kCalibrate);
    auto* read = RequireControl<QPushButton>(this, kRead);
    AddOperationButton(calibrate);
    AddOperationButton(read);
    connect(calibrate, &QPushButton::clicked, this, &CalibTemperaturePanel::Calibrate);
    connect(read, &QPushButton::clicked, this, [this] { Read(readCode_); });
}

// A group that is not valid empties the labels, so that no earlier resistance stays on view.
void CalibTemperaturePanel::ShowValues(const SensorState& state) {
    const auto& group = state.referenceResistances;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (values_[i] != nullptr) {
            values_[i]->setText(group.valid ? QString::fromStdString(group.texts[i]) : QString());
        }
    }
}

// An empty field does nothing, without a message. Otherwise the text goes out as typed, less the
// blanks around it; its form is not checked here.
void CalibTemperaturePanel::Calibrate() {
    const QString temperature = TrimmedText(temperature_);
    if (temperature.isEmpty()) {
        return;
    }
    // Calibrating the cold resistance with the heater on would store a hot one.
    const SensorState state = GetEngine().CopySensorState();
    // The write is refused for a heating state that is valid and not zero: "2,0" stops it, while
    // "0" or a state not valid yet lets it through.
    if (state.heating.valid && HeatingNumber(state.heating.text) != 0) {
        ShowWarning(Context().Ask(), this, Str(200));
        return;
    }
    Write(writeCode_, temperature);
}

// One heater, so two value labels; 32 is the code for reading and 33 the code for writing.
CalibIntdlgTemSemi::CalibIntdlgTemSemi(Settings& context, CalibrationPageHost* host,
                                       QWidget* parent)
    : CalibTemperaturePanel(context, host, parent, 1, 32, 33) {}

// Two heaters, so all four value labels, with a pair of codes of their own.
CalibIntdlgTemTCatpwr::CalibIntdlgTemTCatpwr(Settings& context, CalibrationPageHost* host,
                                             QWidget* parent)
    : CalibTemperaturePanel(context, host, parent, 2, 34, 35) {}

}  // namespace kavrim::ui
