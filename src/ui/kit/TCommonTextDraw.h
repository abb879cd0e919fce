// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "core/calibration/TextFitter.h"

class QPainter;

namespace kavrim::ui {

// One text centred in a rectangle with the largest "Tahoma" (or the platform's sans-serif)
// that lets it fit; the size chosen for the first text is kept until Reset.
class TCommonTextDraw {
  public:
    explicit TCommonTextDraw(int maxHeight = TextFitter::kDefaultMaxHeight);
    virtual ~TCommonTextDraw() = default;

    void Draw(QPainter& painter, const QRect& rect, const QString& text, const QColor& colour);
    virtual void Reset() { fitter_.Reset(); }

    int CurrentHeight() const { return fitter_.CurrentHeight(); }
    // The face at a character height in pixels.
    static QFont FontOfHeight(int height);

  private:
    TextFitter fitter_;
};

}  // namespace kavrim::ui
