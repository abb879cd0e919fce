// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

namespace kavrim::ui {

// The room a window's frame and title bar take beside its client area, as far as it is known
// before the window is first shown.
QSize FrameReserve(const QWidget* window);

// Shrinks a window that is larger than the free area of its screen (less its frame) to fit,
// never below its minimum size, and centres it there.
void FitIntoScreen(QWidget* window);

}  // namespace kavrim::ui
