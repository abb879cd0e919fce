// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QImage>
#include <QTest>
#include <functional>

#include "ui/kit/GridList.h"

namespace kavrim::ui::test {

// A grid on screen, so that clicks, editors and painting behave as for the user.
inline void ShowGrid(GridList& grid) {
    grid.resize(600, 320);
    grid.show();
    (void)QTest::qWaitForWindowExposed(&grid);
}

// A double click as the user makes it: press and release, then the second press and release.
inline void DoubleClick(QWidget* widget, QPoint position) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

// Enter in an editor ends the edit once the event loop has run.
inline void PressEnter(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// The list's rows as drawn.
inline QImage Drawn(GridList& grid) {
    return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The inside of a cell, clear of the grid lines.
inline QRect CellInside(const GridList& grid, int row, int column) {
    return grid.visualRect(grid.Model().index(row, column)).adjusted(1, 1, -2, -2);
}

inline int CountPixels(const QImage& image, const QRect& area,
                       const std::function<bool(QColor)>& counted) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += counted(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace kavrim::ui::test
