// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/graph/GraphWnd.h"

#include <QPainter>
#include <QRectF>

#include "core/calibration/GraphColours.h"
#include "ui/graph/GraphFonts.h"
#include "ui/graph/GraphPainter.h"

namespace kavrim::ui {
namespace {

// Wide enough for the time axis to show labels, high enough for ten readable divisions.
constexpr QSize kPreferredSize(400, 200);

}  // namespace

GraphWnd::GraphWnd(QWidget* parent) : QFrame(parent) {
    // A static edge around the client area; the picture covers everything inside it, so Qt need
    // not clear the background first.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    Redraw();
}

void GraphWnd::SetSeries(const SlotIds& ids, int timeStep) {
    model_.SetSeries(ids, timeStep);
    RecomputeAndRepaint();
}

void GraphWnd::ClearSeries() {
    model_.ClearSeries();
    RecomputeAndRepaint();
}

void GraphWnd::RecomputeAndRepaint() {
    Redraw();
    update();
}

void GraphWnd::Redraw() {
    const QSize client = contentsRect().size();
    model_.SetClientSize(client.width(), client.height());
    model_.Recompute(GraphFontMeasurer());
    image_ = PictureImage(model_.Picture(), client);
    ++drawings_;
}

QImage GraphWnd::Render(QSize size) const {
    return RenderGraph(model_, size);
}

QSize GraphWnd::sizeHint() const {
    return kPreferredSize;
}

void GraphWnd::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Redraw();
}

void GraphWnd::paintEvent(QPaintEvent* event) {
    {
        // Scaled by a fraction, the pane starts and ends inside device pixels, and its one-pixel
        // edge and whole-pixel picture leave a row or column of them uncovered. Being opaque,
        // nothing is painted under it either, so what the screen held before (another page's
        // texts) would show there: cover every device pixel the pane stands on first.
        QPainter background(this);
        background.fillRect(QRectF(rect()).adjusted(-1, -1, 1, 1),
                            ToQColor(kGraphBackgroundColour));
    }
    QFrame::paintEvent(event);  // the edge
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
}

}  // namespace kavrim::ui
