#pragma once

class QWidget;

namespace kavrim::ui {

// Makes `panel` a scroll area that fills it and returns the widget inside, on which the panel
// builds its controls: the panel then fits whatever room the calibration page gives it, and
// shows what does not fit by scrolling.
QWidget* ScrolledContent(QWidget* panel);

}  // namespace kavrim::ui
