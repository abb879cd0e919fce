// SPDX-License-Identifier: GPL-3.0-or-later
// The fitted text box as painted: the text lands inside its rectangle, centred across it, in the
// largest size that fits; an empty text or a box too small for any size paints nothing. (Which
// size is chosen and kept is the text fitter's own business.)
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/kit/TCommonTextDraw.h"

namespace kavrim::ui {
namespace {

// The smallest rectangle holding every non-white pixel; empty when there is none.
QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

class TCommonTextDrawTest : public testing::Test {
  protected:
    QRect DrawInto(const QRect& box, const QString& text) {
        image_.fill(Qt::white);
        QPainter painter(&image_);
        textDraw_.Draw(painter, box, text, Qt::black);
        return InkBounds(image_);
    }

    QImage image_{QSize(400, 200), QImage::Format_RGB32};
    TCommonTextDraw textDraw_{200};
};

TEST_F(TCommonTextDrawTest, TheTextFillsItsBoxCentredAcross) {
    const QRect box(50, 40, 300, 100);
    const QRect ink = DrawInto(box, QStringLiteral("12:34"));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(box.contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // The glyphs' side bearings leave a few pixels either side.
    EXPECT_NEAR(ink.left() - box.left(), box.right() - ink.right(), 8);
    // The largest size that fits fills most of one side of the box.
    EXPECT_TRUE(ink.width() > box.width() * 3 / 4 || ink.height() > box.height() / 2);
    EXPECT_GT(textDraw_.CurrentHeight(), 2);
    EXPECT_LE(textDraw_.CurrentHeight(), 100);
}

TEST_F(TCommonTextDrawTest, EmptyTextsAndBoxesTooSmallPaintNothing) {
    EXPECT_TRUE(DrawInto(QRect(50, 40, 300, 100), QString()).isEmpty());
    EXPECT_EQ(textDraw_.CurrentHeight(), -1);

    EXPECT_TRUE(DrawInto(QRect(50, 40, 2, 2), QStringLiteral("12:34")).isEmpty());
    EXPECT_EQ(textDraw_.CurrentHeight(), -1);
}

}  // namespace
}  // namespace kavrim::ui
