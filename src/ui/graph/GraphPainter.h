// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include "core/calibration/GraphModel.h"
#include "core/calibration/GraphPicture.h"

class QPainter;

namespace kavrim::ui {

QColor ToQColor(RgbColour colour);

// Paints every step of a pane's picture in order, with the picture's (0, 0) at the painter's
// origin. Lines, frame and curves are drawn without antialiasing so that they sit on whole pixels
// as the picture placed them.
void PaintGraphPicture(QPainter& painter, const GraphPicture& picture);

// The picture drawn on white into an image of `size`; an empty size gives a null image.
QImage PictureImage(const GraphPicture& picture, QSize size);

// The pane drawn off-screen at the given size from a copy of its inputs (for export and tests).
// An empty size gives a null image.
QImage RenderGraph(GraphModel model, QSize size);

}  // namespace kavrim::ui
