// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui/kit/TCommonTextDraw.h"

namespace kavrim::ui {

// A framed box with one large centred text (the sensor's type, its concentration). The font is
// fitted to the first text drawn and then kept, so the figures do not jump as the value changes.
class SensorTextBox final : public QWidget {
    Q_OBJECT

  public:
    explicit SensorTextBox(QWidget* parent = nullptr);

    void SetText(const QString& text);
    const QString& Text() const { return text_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    TCommonTextDraw draw_{200};
};

}  // namespace kavrim::ui
