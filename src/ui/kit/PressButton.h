// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace kavrim::ui {

// Presses a page's button as the user would: only when it exists and is enabled.
inline void PressButton(QPushButton* button) {
    if (button != nullptr && button->isEnabled()) {
        button->click();
    }
}

}  // namespace kavrim::ui
