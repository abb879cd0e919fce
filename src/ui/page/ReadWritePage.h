// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <span>

#include "ui/kit/ControlTable.h"
#include "ui/page/Page.h"

namespace kavrim::ui {

// A page whose F1 presses its write button (1007) and whose F2 presses its read button (1006),
// as the parameter pages and the calibration page do. It builds the page's control table.
class ReadWritePage : public Page {
    Q_OBJECT

  public:
    enum : int { kRead = 1006, kWrite = 1007 };

    // Without a write button in the table, F1 does nothing.
    ReadWritePage(Settings& settings, std::span<const ControlSpec> controls, QWidget* parent,
                  const CustomControls& custom = {});

    void OnKey(int key) override;

  protected:
    QPushButton* ReadButton() const { return read_; }
    QPushButton* WriteButton() const { return write_; }

  private:
    QPushButton* read_ = nullptr;
    QPushButton* write_ = nullptr;
};

}  // namespace kavrim::ui
