// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/graph/GraphFonts.h"

#include <QString>

#include "ui/kit/TCommonTextDraw.h"

namespace kavrim::ui {

// Supplies the graph fonts and measures text with them. The measurer takes its metrics from the
// same GraphQFont that painting code can use, so measured and drawn sizes agree while both go
// through it.
QFont GraphQFont(GraphFont font) {
    QFont qfont = TCommonTextDraw::FontOfHeight(kGraphFontHeight);
    qfont.setBold(font == GraphFont::kBold);
    return qfont;
}

GraphFontMeasurer::GraphFontMeasurer()
    : normal_(GraphQFont(GraphFont::kNormal)), bold_(GraphQFont(GraphFont::kBold)) {}

TextExtent GraphFontMeasurer::Measure(std::string_view text, GraphFont font) const {
    const QFontMetrics& metrics = font == GraphFont::kBold ? bold_ : normal_;
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The height is that of the font, not of the given characters, so an empty text has width 0
    // but full height.
    return TextExtent{metrics.horizontalAdvance(qtext), metrics.height()};
}

}  // namespace kavrim::ui
