// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/SensorTextBox.h"

#include <QPainter>

namespace kavrim::ui {

// Paints a framed box with one text, repainting only when SetText brings a different one.
SensorTextBox::SensorTextBox(QWidget* parent) : QWidget(parent) {}

void SensorTextBox::SetText(const QString& text) {
    if (text != text_) {
        text_ = text;
        update();
    }
}

void SensorTextBox::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::WindowText));
    painter.setBrush(colours.color(QPalette::Button));
    // The outline's pen reaches one pixel past the rectangle on the right and bottom; a box 100
    // wide is drawn as 99 to keep that edge visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!text_.isEmpty()) {
        draw_.Draw(painter, rect().adjusted(1, 1, -1, -1), text_,
                   colours.color(QPalette::WindowText));
    }
}

}  // namespace kavrim::ui
