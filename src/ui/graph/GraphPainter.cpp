// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/graph/GraphPainter.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <variant>

#include "ui/graph/GraphFonts.h"

namespace kavrim::ui {

// Turns a computed graph picture into QPainter calls. RenderGraph lays out its model for a size
// and passes the picture to PictureImage, which prepares a white image and calls
// PaintGraphPicture. That function sends the steps one by one to StepPainter, where later steps
// paint over earlier ones.
QColor ToQColor(RgbColour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

namespace {

QPoint ToQPoint(GraphPoint point) {
    return QPoint(point.x, point.y);
}

// A one-pixel pen: dotted for the grid and the time marks, solid otherwise.
QPen ThinPen(RgbColour colour, GraphPenStyle style) {
    QPen pen(ToQColor(colour));
    pen.setWidth(0);  // cosmetic: one pixel whatever the transformation
    pen.setCapStyle(Qt::FlatCap);
    pen.setStyle(style == GraphPenStyle::kDotted ? Qt::DotLine : Qt::SolidLine);
    return pen;
}

// The visitor for picture steps, with an overload for each kind; a new kind without one does not
// compile in std::visit. It builds both fonts once per picture and holds the painter by reference,
// so it must not outlive it.
class StepPainter {
  public:
    explicit StepPainter(QPainter& painter)
        : painter_(painter),
          normal_(GraphQFont(GraphFont::kNormal)),
          bold_(GraphQFont(GraphFont::kBold)) {}

    void operator()(const GraphFill& fill) {
        const GraphRect& r = fill.rect;
        painter_.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(fill.colour));
    }

    void operator()(const GraphLine& line) {
        painter_.setPen(ThinPen(line.colour, line.style));
        painter_.drawLine(ToQPoint(line.from), ToQPoint(line.to));
    }

    void operator()(const GraphText& text) {
        const QFont& font = text.font == GraphFont::kBold ? bold_ : normal_;
        painter_.setFont(font);
        painter_.setPen(ToQColor(text.colour));
        // The picture places the top-left corner of the text's extent; QPainter wants the
        // baseline.
        const QFontMetrics metrics(font);
        const QString qtext = QString::fromStdString(text.text);
        // A top of 20 with an ascent of 9 puts the baseline at 29.
        painter_.drawText(QPoint(text.topLeft.x, text.topLeft.y + metrics.ascent()), qtext);
    }

    void operator()(const GraphPolyline& curve) {
        QPen pen(ToQColor(curve.colour));
        // Unlike the thin pen, a width above 0 here scales with the painter's transformation.
        pen.setWidth(curve.penWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter_.setPen(pen);
        QPolygon polygon;
        polygon.reserve(static_cast<qsizetype>(curve.points.size()));
        for (const GraphPoint& point : curve.points) {
            polygon.append(ToQPoint(point));
        }
        // The curve stays open, with no line from the last point back to the first, and fewer than
        // two points draw nothing.
        painter_.drawPolyline(polygon);
    }

    void operator()(const GraphFrame& frame) {
        // Four lines, so that the right and bottom lines lie on the columns and rows the frame
        // names whatever QPainter's rectangle conventions.
        const GraphRect& r = frame.rect;
        painter_.setPen(ThinPen(frame.colour, GraphPenStyle::kSolid));
        painter_.drawLine(r.left, r.top, r.right, r.top);
        painter_.drawLine(r.left, r.bottom, r.right, r.bottom);
        painter_.drawLine(r.left, r.top, r.left, r.bottom);
        painter_.drawLine(r.right, r.top, r.right, r.bottom);
    }

  private:
    QPainter& painter_;
    QFont normal_;
    QFont bold_;
};

}  // namespace

void PaintGraphPicture(QPainter& painter, const GraphPicture& picture) {
    // The steps change the pen and font and the lines below change hints, so the caller's painter
    // state is saved here and put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Leaves the gaps of dotted lines and the ground behind texts unpainted, so earlier steps show
    // through.
    painter.setBackgroundMode(Qt::TransparentMode);
    StepPainter paint(painter);
    for (const GraphPictureStep& step : picture.steps) {
        std::visit(paint, step);
    }
    painter.restore();
}

QImage PictureImage(const GraphPicture& picture, QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so without the fill any area the steps do not cover
    // would be arbitrary.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintGraphPicture(painter, picture);
    return image;
}

QImage RenderGraph(GraphModel model, QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    // The size has to be set before Recompute, which lays the picture out for it. The model is a
    // by-value copy, so the caller's own layout stays as it was.
    model.SetClientSize(size.width(), size.height());
    model.Recompute(GraphFontMeasurer());
    return PictureImage(model.Picture(), size);
}

}  // namespace kavrim::ui
