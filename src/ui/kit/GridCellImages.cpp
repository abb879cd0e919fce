// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/GridCellImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace kavrim::ui {
namespace {

// Drawn large on a transparent square; the view scales it down to its icon size.
constexpr int kSide = 32;

// The callback adds strokes to an empty path, in pixels of the square; pen and smoothing are set
// here so that the marks look alike.
QIcon DrawnIcon(const QColor& colour, const std::function<void(QPainterPath&)>& shape) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is about 5.3 pixels wide, so its round ends reach 2.7 pixels beyond a point.
    QPen pen(colour, kSide / 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    shape(path);
    painter.drawPath(path);
    // Painting ends before the icon takes its copy of the pixmap.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

QIcon WrittenMarkIcon() {
    return DrawnIcon(QColor(0, 150, 0), [](QPainterPath& path) {
        path.moveTo(kSide * 0.18, kSide * 0.52);
        path.lineTo(kSide * 0.42, kSide * 0.76);
        path.lineTo(kSide * 0.82, kSide * 0.24);
    });
}

QIcon FailedMarkIcon() {
    return DrawnIcon(QColor(210, 0, 0), [](QPainterPath& path) {
        path.moveTo(kSide * 0.24, kSide * 0.24);
        path.lineTo(kSide * 0.76, kSide * 0.76);
        // Lifts the pen: without this move the two strokes would be joined.
        path.moveTo(kSide * 0.76, kSide * 0.24);
        path.lineTo(kSide * 0.24, kSide * 0.76);
    });
}

}  // namespace kavrim::ui
