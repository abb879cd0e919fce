// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>

namespace kavrim::ui {

// Dialog units: positions and sizes of controls are given in units of the dialog font, a
// quarter of its average character width across and an eighth of its height down, so that a
// dialog keeps its proportions with any font.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const { return (units * baseX_ + 2) / 4; }
    int Y(int units) const { return (units * baseY_ + 4) / 8; }
    QRect Rect(int x, int y, int width, int height) const {
        return QRect(X(x), Y(y), X(width), Y(height));
    }
    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }

    // The dialog font: the desktop's own, so that the dialogs grow and shrink with the font the
    // user chose.
    static QFont DialogFont();

  private:
    int baseX_;
    int baseY_;
};

}  // namespace kavrim::ui
