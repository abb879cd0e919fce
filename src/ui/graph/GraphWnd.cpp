#include "ui/graph/GraphWnd.h"

#include <QPainter>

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
    stale_ = true;
    update();
}

QImage GraphWnd::Render(QSize size) const {
    return RenderGraph(model_, size);
}

QSize GraphWnd::sizeHint() const {
    return kPreferredSize;
}

void GraphWnd::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    stale_ = true;
}

void GraphWnd::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);  // the edge
    const QRect client = contentsRect();
    const GraphArea& area = model_.Area();
    if (stale_ || area.client.Width() != client.width() ||
        area.client.Height() != client.height()) {
        model_.SetClientSize(client.width(), client.height());
        model_.Recompute(GraphFontMeasurer());
        stale_ = false;
    }
    QPainter painter(this);
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    PaintGraphPicture(painter, model_.Picture());
}

}  // namespace kavrim::ui
