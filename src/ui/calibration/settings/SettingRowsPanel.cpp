// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/SettingRowsPanel.h"

#include <QGroupBox>

#include "ui/calibration/panel/ScrolledContent.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

constexpr int kMargin = 4;
constexpr int kBottomMargin = 6;

}  // namespace

SettingRowsPanel::SettingRowsPanel(Settings& context, CalibrationPageHost* host, QWidget* parent,
                                   std::span<const SettingRow> rows,
                                   std::span<const ControlSpec> extra)
    : SettingsPanel(context, host, parent) {
    std::vector<ControlSpec> controls;
    // The group box first, so that it stands behind the rows.
    controls.push_back({kGroupBox, ControlKind::kCustom, "", kMargin, 2, 0, 0});
    SettingRowPlaces places;
    places.left = kMargin + 6;
    int bottom = SettingRowSet::AppendControls(rows, places, controls);
    int extraBottom = bottom;
    for (ControlSpec control : extra) {
        control.y += bottom;
        extraBottom = std::max(extraBottom, control.y + control.height);
        controls.push_back(control);
    }
    bottom = extraBottom + kBottomMargin;
    const int width = places.left + SettingRowSet::RowsWidth(rows) + kMargin + 6;
    controls[0].width = width - 2 * kMargin;
    controls[0].height = bottom - 2;
    QWidget* content = ScrolledContent(this);
    SetDialogSize(content, width, bottom + kMargin);
    BuildControls(content, controls, [](int id, QWidget* panel) -> QWidget* {
        return id == kGroupBox ? new QGroupBox(QStringLiteral("Настройки"), panel) : nullptr;
    });
    KeepContentWidth(content);
    FlowContent(content);
    rows_ = std::make_unique<SettingRowSet>(this, GetEngine(), rows);
}

void SettingRowsPanel::BecomeLive() {
    rows_->UpdateButtons();
    rows_->ShowValues(GetEngine().CopySensorState());
    Subscriber().Subscribe({kEngineStateChanged, kSequenceEnded, kSensorStateChanged});
}

void SettingRowsPanel::OnNotification(const Notification& notification) {
    switch (notification.code) {
        case kEngineStateChanged:
        case kSequenceEnded:
            rows_->UpdateButtons();
            break;
        case kSensorStateChanged:
            rows_->ShowValues(GetEngine().CopySensorState());
            break;
        default:
            break;
    }
}

}  // namespace kavrim::ui
