// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/TCommonTextDraw.h"

#include <QFontMetrics>
#include <QPainter>

namespace kavrim::ui {
namespace {

class FontMeasurer final : public SizedTextMeasurer {
  public:
    TextExtent Measure(std::string_view text, int characterHeight) const override {
        const QFontMetrics metrics(TCommonTextDraw::FontOfHeight(characterHeight));
        const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return TextExtent{metrics.horizontalAdvance(qtext), metrics.height()};
    }
};

GraphRect ToGraphRect(const QRect& rect) {
    // QRect's right() and bottom() are the last pixels inside: left 10 and width 20 give right()
    // 29, so the edge passed on is 30.
    return GraphRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

}  // namespace

TCommonTextDraw::TCommonTextDraw(int maxHeight) : fitter_(maxHeight) {}

QFont TCommonTextDraw::FontOfHeight(int height) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(height > 0 ? height : 1);
    return font;
}

void TCommonTextDraw::Draw(QPainter& painter, const QRect& rect, const QString& text,
                           const QColor& colour) {
    const std::string utf8 = text.toStdString();
    const FontMeasurer measurer;
    const auto placed = fitter_.Place(ToGraphRect(rect), utf8, measurer);
    if (!placed) {
        return;
    }
    painter.save();
    const QFont font = FontOfHeight(placed->characterHeight);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    // drawText expects a point on the baseline, so the ascent is added to the top edge.
    painter.drawText(QPoint(placed->topLeft.x, placed->topLeft.y + metrics.ascent()), text);
    painter.restore();
}

}  // namespace kavrim::ui
