// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kavrim::ui {

// The room a window's frame and title bar take beside its client area, as far as it is known
// before the window is first shown.
QSize FrameReserve(const QWidget* window);

// Shrinks a window that is larger than the free area of its screen (less its frame) to fit,
// never below its minimum size, and centres it there.
void FitIntoScreen(QWidget* window);

// The top-left corner of a frame of `frame` size moved as little as needed to lie wholly inside
// `free` (at its top left when it is larger).
QPoint InsideArea(QPoint corner, const QSize& frame, const QRect& free);

// The free area of the screen `window` is on (or the primary screen's); empty without a screen.
QRect FreeAreaOf(const QWidget* window);

// Where a small window (of `frame` outer size) goes beside the window it belongs to (`owner`,
// its frame): just above it with the left edges together when there is room above, else beside
// it on the right or the left, else in the free area's top right corner; always wholly inside
// `free`. The top-left corner of its frame.
QPoint PlaceAboveOrBeside(const QRect& owner, const QSize& frame, const QRect& free);

}  // namespace kavrim::ui
