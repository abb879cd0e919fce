// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/CalibSelectHolder.h"

#include <QGridLayout>
#include <QGroupBox>

#include "ui/calibration/CalibPointPanels.h"
#include "ui/calibration/CalibTemperaturePanels.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui {
namespace {

using H = CalibSelectHolder;
constexpr int kGroupId = 1;

// The place lies inside the frame and below the radio buttons: it ends at 4 + 244 = 248 of 252
// units across and at 22 + 76 = 98 of 100 down.
constexpr std::array<ControlSpec, 4> kControls = {{
    {kGroupId, ControlKind::kCustom, "Калибровка", 0, 0, 252, 100, kFill},
    {H::kConcentration, ControlKind::kRadioButtonFirst, "Концентрация", 8, 11, 0, 0},
    {H::kTemperature, ControlKind::kRadioButton, "По температуре", 80, 11, 0, 0},
    {H::kPlace, ControlKind::kCustom, "place", 4, 22, 244, 76, kFill},
}};

QWidget* MakeControl(int id, QWidget* parent) {
    switch (id) {
        case kGroupId:
            return new QGroupBox(QStringLiteral("Калибровка"), parent);
        case H::kPlace: {
            // The two panels lie on each other; the layout fits the shown one to the place.
            auto* place = new QWidget(parent);
            // Adopt casts the place's layout to QGridLayout without a check, so the type here and
            // the cast there must change together.
            auto* layout = new QGridLayout(place);
            layout->setContentsMargins(0, 0, 0, 0);
            return place;
        }
        default:
            return nullptr;
    }
}

}  // namespace

CalibSelectHolder::CalibSelectHolder(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : LivePanel(context, host, parent) {
    SetDialogSize(this, 252, 100);
    BuildControls(this, kControls, MakeControl);
    radios_ = {RequireControl<QRadioButton>(this, kConcentration),
               RequireControl<QRadioButton>(this, kTemperature)};
    // setChecked does not emit clicked, so Choose is not run from the constructor, when there are
    // no children to show yet.
    radios_[0]->setChecked(true);
    // The index of a radio button is also the index of its panel in children_: 0 for the points, 1
    // for the temperature.
    for (int i = 0; i < 2; ++i) {
        connect(radios_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { Choose(i); });
    }
}

QWidget* CalibSelectHolder::Place() const {
    return RequireControl<QWidget>(this, kPlace);
}

// Must run before the holder becomes live, because ShowChosen uses both children without a null
// check. They start disabled and hidden, so neither is live until it is chosen, and they share
// cell 0,0, which makes them take the same space.
void CalibSelectHolder::Adopt(LivePanel* points, LivePanel* temperature) {
    children_ = {points, temperature};
    auto* layout = static_cast<QGridLayout*>(Place()->layout());
    for (LivePanel* child : children_) {
        child->setEnabled(false);
        child->hide();
        layout->addWidget(child, 0, 0);
    }
}

void CalibSelectHolder::BecomeLive() {
    ShowChosen();
}

// Turns off both children whichever was shown. choice_ is kept, so the next BecomeLive brings the
// same panel back.
void CalibSelectHolder::EndLive() {
    for (LivePanel* child : children_) {
        child->setEnabled(false);
        child->hide();
    }
}

// While the holder is not live the choice is only remembered; BecomeLive applies it later.
void CalibSelectHolder::Choose(int choice) {
    choice_ = choice;
    if (IsLive()) {
        ShowChosen();
    }
}

// choice_ must be 0 or 1, so that 1 - choice_ is the other index: for 0 the temperature panel is
// turned off and the points are shown. The old panel goes first, so the two are not live at the
// same time.
void CalibSelectHolder::ShowChosen() {
    LivePanel* other = children_[static_cast<std::size_t>(1 - choice_)];
    LivePanel* chosen = children_[static_cast<std::size_t>(choice_)];
    other->setEnabled(false);
    other->hide();
    chosen->setEnabled(true);
    chosen->show();
}

// The children are built here, after the base constructor has made the place that receives them.
// The point panel's type comes first and the temperature panel's second, in the order of the radio
// buttons.
CalibIntdlgSelectSemi::CalibIntdlgSelectSemi(Settings& context, CalibrationPageHost* host,
                                             QWidget* parent)
    : CalibSelectHolder(context, host, parent) {
    Build<CalibIntdlgSemi, CalibIntdlgTemSemi>(this);
}

CalibIntdlgSelectTCatpwr::CalibIntdlgSelectTCatpwr(Settings& context, CalibrationPageHost* host,
                                                   QWidget* parent)
    : CalibSelectHolder(context, host, parent) {
    Build<CalibIntdlgTCatpwr, CalibIntdlgTemTCatpwr>(this);
}

}  // namespace kavrim::ui
