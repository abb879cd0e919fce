// SPDX-License-Identifier: GPL-3.0-or-later
// The graph pane as a window: it paints the same picture as the off-screen rendering inside its
// edge, draws anew into its image at once after a size change or a request, shown or not, paints
// by copying that image, and keeps the owner's inputs; at a fractional scale it paints every
// device pixel it stands on.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "ui/graph/GraphWnd.h"

namespace kavrim::ui {
namespace {

SensorCalibrationLoopMeasurements Ramp(std::size_t slot, std::size_t count, float first,
                                       float last) {
    SensorCalibrationLoopMeasurements points;
    for (std::size_t i = 0; i < count; ++i) {
        SensorCalibrationLoopMeasurementsPoint point;
        const float share = static_cast<float>(i) / static_cast<float>(count - 1);
        point.SetFloat(slot, first + (last - first) * share);
        points.Append(point);
    }
    return points;
}

QImage Shown(GraphWnd& pane) {
    return pane.grab(pane.contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

class GraphWndTest : public testing::Test {
  protected:
    GraphWndTest() {
        pane_.resize(402, 202);
        pane_.show();
    }

    GraphWnd pane_;
};

TEST_F(GraphWndTest, PaintsTheOffScreenPictureInsideItsEdge) {
    pane_.SetPoints(Ramp(4, 10, 3500, 16800));
    pane_.SetSeries({4, -1, -1, -1}, -1);
    const QImage shown = Shown(pane_);
    ASSERT_EQ(shown.size(), QSize(400, 200));
    EXPECT_EQ(shown, pane_.Render(QSize(400, 200)).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(pane_.Model().Picture().width, 400);
    EXPECT_TRUE(pane_.Model().Series()[0].drawn);
}

TEST_F(GraphWndTest, ComputesAnewAfterASizeChange) {
    pane_.SetPoints(Ramp(20, 64, 0, 5));
    pane_.SetSeries({20, -1, -1, -1}, -1);
    Shown(pane_);
    pane_.resize(302, 152);
    const QImage shown = Shown(pane_);
    EXPECT_EQ(shown.size(), QSize(300, 150));
    EXPECT_EQ(pane_.Model().Area().inner, (GraphRect{3, 3, 297, 147}));
    EXPECT_EQ(shown, pane_.Render(QSize(300, 150)).convertToFormat(QImage::Format_RGB32));
}

TEST_F(GraphWndTest, DirectInputsWaitForTheRequestToRecompute) {
    pane_.SetPoints(Ramp(20, 64, 0, 5));
    pane_.SetSeries({20, -1, -1, -1}, -1);
    Shown(pane_);

    // The calibration page writes the slots and the time step directly, then asks.
    pane_.SetSlot(0, -1);
    pane_.SetSlot(1, 20);
    pane_.SetTimeStep(1000);
    Shown(pane_);
    EXPECT_TRUE(pane_.Model().Series()[0].drawn);
    pane_.RecomputeAndRepaint();
    Shown(pane_);
    EXPECT_FALSE(pane_.Model().Series()[0].drawn);
    EXPECT_TRUE(pane_.Model().Series()[1].drawn);
    EXPECT_EQ(pane_.Model().TimeLabels().Count(), 2u);  // 1 s a point: 30 s, 60 s
}

TEST_F(GraphWndTest, ClearingTheSeriesEmptiesThePaneAndKeepsTheTimeStep) {
    pane_.SetPoints(Ramp(20, 64, 0, 5));
    pane_.SetSeries({20, 20, -1, -1}, 500);
    pane_.ClearSeries();
    Shown(pane_);
    EXPECT_EQ(pane_.Model().Slots(), (GraphWnd::SlotIds{-1, -1, -1, -1}));
    EXPECT_EQ(pane_.Model().TimeStep(), 500);
    EXPECT_FALSE(pane_.Model().Series()[0].drawn);
}

// A pane that has never been shown has its picture ready all the same.
TEST(GraphWndHidden, AChangeIsDrawnAtOnceShownOrNot) {
    GraphWnd pane;
    pane.resize(302, 152);
    pane.SetPoints(Ramp(20, 64, 0, 5));
    pane.SetSeries({20, -1, -1, -1}, -1);
    ASSERT_FALSE(pane.isVisible());
    EXPECT_TRUE(pane.Model().Series()[0].drawn);
    EXPECT_EQ(pane.Image().size(), QSize(300, 150));
    EXPECT_EQ(pane.Image(), pane.Render(QSize(300, 150)).convertToFormat(QImage::Format_RGB32));
}

TEST_F(GraphWndTest, PaintingOnlyCopiesThePicture) {
    pane_.SetPoints(Ramp(4, 10, 3500, 16800));
    pane_.SetSeries({4, -1, -1, -1}, -1);
    const std::uint64_t drawn = pane_.Drawings();
    const QImage first = Shown(pane_);
    pane_.repaint();
    EXPECT_EQ(Shown(pane_), first);
    EXPECT_EQ(pane_.Drawings(), drawn);
    pane_.RecomputeAndRepaint();
    EXPECT_EQ(pane_.Drawings(), drawn + 1);
}

TEST_F(GraphWndTest, ThePaneTitleNamesTheChannelsInTheLegend) {
    pane_.SetSingleColour(true);
    pane_.SetPaneTitle(QStringLiteral("CH4, %НКПР"));
    pane_.SetPoints(Ramp(22, 64, 0, 5));
    pane_.SetSeries({22, -1, -1, -1}, -1);
    Shown(pane_);
    EXPECT_EQ(pane_.Model().Series()[0].legend, "Канал 3: CH4, %НКПР");
}

// At 125 % a pane of whole logical pixels at a whole logical place begins and ends inside device
// pixels. Its edge and picture left some of those partly covered rows and columns unpainted, and
// as the pane is opaque its parent does not paint under it: the screen kept there what it showed
// before, such as a strip of the previous page's texts under the calibration page's graph. Drawn
// with its parent, at any scale, no device pixel is left unpainted.
TEST(GraphWndScaled, LeavesNoDevicePixelUnpainted) {
    const QColor unpainted(255, 0, 0);  // in no picture and not the parent's
    struct Case {
        QSize size;
        QPoint place;  // in the parent, logical pixels
    };
    const Case cases[] = {
        {{630, 165}, {432, 45}},  // the calibration page's graph at 1366 x 768, 125 %
        {{317, 111}, {3, 7}},     // a measurement pane
        {{401, 200}, {0, 0}},
    };
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        for (const Case& c : cases) {
            QWidget parent;
            parent.resize(c.size + QSize(c.place.x(), c.place.y()) + QSize(20, 50));
            auto* page = new QWidget(&parent);
            page->setGeometry(QRect(QPoint(12, 38), parent.size()));
            auto* pane = new GraphWnd(page);
            pane->setGeometry(QRect(c.place, c.size));
            pane->SetPoints(Ramp(20, 64, 0, 5));
            pane->SetSeries({20, -1, -1, -1}, -1);
            parent.show();
            QImage target((QSizeF(parent.size()) * scale).toSize(), QImage::Format_RGB32);
            target.setDevicePixelRatio(scale);
            target.fill(unpainted);
            parent.render(&target);

            int left = 0;
            for (int y = 0; y < target.height(); ++y) {
                for (int x = 0; x < target.width(); ++x) {
                    left += target.pixelColor(x, y) == unpainted ? 1 : 0;
                }
            }
            EXPECT_EQ(left, 0) << scale << " " << c.size.width() << "x" << c.size.height();
        }
    }
}

}  // namespace
}  // namespace kavrim::ui
