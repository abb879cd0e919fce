// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace kavrim::ui {

// Runs `then` once, as soon as `window` has been painted for the first time and the event loop
// runs again: when a user sees the window. What the window does not need to be seen waits for it.
void AfterFirstPaint(QWidget& window, std::function<void()> then);

// Prints the line "shown" on stdout, once, at that moment. Start-up is timed by it.
void ReportWhenShown(QWidget& window);

}  // namespace kavrim::ui
