// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "ui/calibration/panel/LivePanel.h"
#include "ui/kit/ColumnFlow.h"

namespace kavrim::ui {

// The base of the settings panels that share the calibration page's "dialog place", one for each
// family of sensor types. The page only places a panel, shows or hides it and enables or disables
// it; the panel listens to the engine while it is live (LivePanel) and closes its own popups when
// it stops being live.
class SettingsPanel : public LivePanel {
    Q_OBJECT

  public:
    SettingsPanel(Settings& context, CalibrationPageHost* host, QWidget* parent);
    ~SettingsPanel() override;

    // The room the panel needs to show every control without scrolling, its controls in one
    // column or flowed into two (the one-column room where they cannot be).
    virtual QSize NeededSize(int columns) const;
    virtual void SetColumns(int columns);

  protected:
    // The panel's controls are built on `content`, in its scroll area (ScrolledContent), and may
    // flow into two columns.
    void FlowContent(QWidget* content);

  private:
    std::unique_ptr<ColumnFlow> flow_;
};

}  // namespace kavrim::ui
