#pragma once

#include <QPushButton>

#include "ui/kit/ControlTable.h"
#include "ui/kit/Page.h"

namespace kavrim::ui {

// Presses a page's button as the user would: only when it exists and is enabled.
inline void PressButton(QWidget* page, int id) {
    if (auto* button = Control<QPushButton>(page, id); button != nullptr && button->isEnabled()) {
        button->click();
    }
}

}  // namespace kavrim::ui
