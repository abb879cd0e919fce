// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace kavrim::ui {

// Prints the line "shown" on stdout, once, as soon as `window` has been painted for the first
// time and the event loop runs again: the moment a user sees the window. Start-up is timed by it.
void ReportWhenShown(QWidget& window);

}  // namespace kavrim::ui
