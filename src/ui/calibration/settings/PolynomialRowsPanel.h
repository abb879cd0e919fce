// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QPushButton>

#include "core/settings/PolyProfiles.h"
#include "ui/calibration/settings/IntdlgElchemPoly.h"
#include "ui/calibration/settings/SettingRowsPanel.h"

namespace kavrim::ui {

// A rows panel with "Параметры полинома термокоррекции" under its rows, which opens the
// polynomial dialog on the panel's profile list. The dialog closes when the panel stops being
// live (another sensor type, another tab).
class PolynomialRowsPanel : public SettingRowsPanel {
    Q_OBJECT

  public:
    static constexpr int kOpenPolynomial = 1145;

    // The open dialog; null while there is none.
    IntdlgElchemPoly* PolynomialDialog() const { return dialog_; }

  protected:
    PolynomialRowsPanel(Settings& context, CalibrationPageHost* host, QWidget* parent,
                        std::span<const SettingRow> rows, PolyProfileList list);

    void EndLive() override;

  private:
    void OpenPolynomial();

    const PolyProfileList list_;
    QPointer<IntdlgElchemPoly> dialog_;
};

}  // namespace kavrim::ui
