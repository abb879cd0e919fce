// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace kavrim::ui {

// Makes `panel` a scroll area that fills it and returns the widget inside, on which the panel
// builds its controls: the panel then fits whatever room the calibration page gives it, and
// shows what does not fit by scrolling.
QWidget* ScrolledContent(QWidget* panel);

// Once the content's controls are built: the scroll area is never narrower than the content and
// a vertical scroll bar beside it, so the panel only ever scrolls up and down.
void KeepContentWidth(QWidget* content);

}  // namespace kavrim::ui
