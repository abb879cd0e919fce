// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/ReadWritePage.h"

#include "ui/kit/KeyForwarder.h"
#include "ui/kit/PressButton.h"

namespace kavrim::ui {

ReadWritePage::ReadWritePage(Settings& settings, std::span<const ControlSpec> controls,
                             QWidget* parent, const CustomControls& custom)
    : Page(settings, parent) {
    BuildControls(this, controls, custom);
    read_ = RequireControl<QPushButton>(this, kRead);
    write_ = Control<QPushButton>(this, kWrite);
}

void ReadWritePage::OnKey(int key) {
    if (key == ForwardedKeyEvent::kF2) {
        PressButton(read_);
    } else if (key == ForwardedKeyEvent::kF1) {
        PressButton(write_);
    }
}

}  // namespace kavrim::ui
