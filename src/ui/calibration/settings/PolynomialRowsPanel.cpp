// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/PolynomialRowsPanel.h"

namespace kavrim::ui {
namespace {

constexpr ControlSpec kPolynomialButton[] = {
    {PolynomialRowsPanel::kOpenPolynomial, ControlKind::kButton,
     "Параметры полинома термокоррекции", 10, 4, 280, 14},
};

// The dialog opens this far above the panel's top edge.
constexpr int kDialogLift = 100;

}  // namespace

PolynomialRowsPanel::PolynomialRowsPanel(Settings& context, CalibrationPageHost* host,
                                         QWidget* parent, std::span<const SettingRow> rows,
                                         PolyProfileList list)
    : SettingRowsPanel(context, host, parent, rows, kPolynomialButton), list_(list) {
    connect(RequireControl<QPushButton>(this, kOpenPolynomial), &QPushButton::clicked, this,
            &PolynomialRowsPanel::OpenPolynomial);
}

void PolynomialRowsPanel::EndLive() {
    if (dialog_ != nullptr) {
        dialog_->close();
    }
}

void PolynomialRowsPanel::OpenPolynomial() {
    // The QPointer turns null once the dialog object is destroyed; until then a further click does
    // nothing.
    if (dialog_ != nullptr) {
        return;
    }
    dialog_ = new IntdlgElchemPoly(Context(), list_, this);
    dialog_->move(mapToGlobal(QPoint(0, 0)) - QPoint(0, kDialogLift));
    dialog_->show();
}

}  // namespace kavrim::ui
