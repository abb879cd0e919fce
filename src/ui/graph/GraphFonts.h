// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetrics>

#include "core/calibration/GraphTextMeasurer.h"

namespace kavrim::ui {

// The two fonts of a graph pane: "Tahoma" (or the platform's sans-serif) with a character height
// of 11 pixels, normal and bold.
QFont GraphQFont(GraphFont font);

// Answers the core's text measurements from the pane fonts' metrics, so the picture places its
// texts exactly where QPainter will draw them.
class GraphFontMeasurer final : public GraphTextMeasurer {
  public:
    GraphFontMeasurer();
    TextExtent Measure(std::string_view text, GraphFont font) const override;

  private:
    QFontMetrics normal_;
    QFontMetrics bold_;
};

}  // namespace kavrim::ui
