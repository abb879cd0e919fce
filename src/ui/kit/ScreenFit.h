// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <span>
#include <vector>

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

// A widget with this property set to true counts as a working control too (a status line).
inline constexpr char kWorkingControl[] = "workingControl";

// The screen rectangles of the controls a user works with in `window` (buttons, check boxes,
// edits, drop-down lists, lists and grids, each tab of a tab bar, kWorkingControl) as they are
// shown, and those of the program's other windows on the screen (its own popups among them).
std::vector<QRect> WorkingControls(const QWidget* window);

// Where a window of `frame` outer size goes when it must lie over others: of the places wholly
// inside `free`, the one whose frame covers the fewest of `controls`, the nearest to `preferred`
// among equals. The top-left corner of its frame.
QPoint LeastCovering(QPoint preferred, const QSize& frame, const QRect& free,
                     std::span<const QRect> controls);

// Where a small window (of `frame` outer size) goes beside the window it belongs to (`owner`,
// its frame): just above it with the left edges together when there is room above, else beside
// it on the right or the left, else over it where it covers the fewest of `controls` (the owner's
// working controls), towards the free area's top right corner; always wholly inside `free`. The
// top-left corner of its frame.
QPoint PlaceAboveOrBeside(const QRect& owner, const QSize& frame, const QRect& free,
                          std::span<const QRect> controls = {});

}  // namespace kavrim::ui
