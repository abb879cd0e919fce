// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/calibration/GraphModel.h"

namespace kavrim::ui {

// The line-graph pane of the calibration page, the measurement panes and the internal-log graph:
// up to four series of the pane's own point list, each on its own value axis, with a legend and,
// given a time step, a time axis.
//
// The owner fills the inputs (points, slots, time step, style, title) and asks for a recompute;
// SetSeries and ClearSeries ask for it themselves. A recompute, and a change of size, draw the
// whole picture at once into an off-screen image, shown or not; painting only copies the image.
class GraphWnd final : public QFrame {
    Q_OBJECT

  public:
    using SlotIds = GraphModel::SlotIds;
    static constexpr std::size_t kShownPointCount = GraphModel::kShownPointCount;

    explicit GraphWnd(QWidget* parent = nullptr);

    // Four series ids (-1 for an empty slot) and the milliseconds between points (0 or less: no
    // time axis); recomputes and repaints.
    void SetSeries(const SlotIds& ids, int timeStep);
    // Empties the four slots, keeps the time step; recomputes and repaints.
    void ClearSeries();

    // Inputs an owner sets before asking for RecomputeAndRepaint.
    void SetSlot(int slot, int id) { model_.SetSlot(slot, id); }
    void SetTimeStep(int timeStep) { model_.SetTimeStep(timeStep); }
    void SetSingleColour(bool singleColour) { model_.SetSingleColour(singleColour); }
    void SetSpreadPoints(bool spread) { model_.SetSpreadPoints(spread); }
    void SetPaneTitle(const QString& title) { model_.SetPaneTitle(title.toStdString()); }
    // The pane's own point list, for an owner that builds it point by point.
    SensorCalibrationLoopMeasurements& Points() { return model_.Points(); }
    void SetPoints(const SensorCalibrationLoopMeasurements& points) { model_.Points() = points; }
    // Copies the last `count` points of `source` (the engine's list, read under its data lock).
    void TakeLastPoints(const SensorCalibrationLoopMeasurements& source,
                        std::size_t count = kShownPointCount) {
        model_.TakeLastPoints(source, count);
    }

    void RecomputeAndRepaint();

    // The inputs and what was last computed from them.
    const GraphModel& Model() const { return model_; }
    // The picture as last drawn, and how many times it has been drawn.
    const QImage& Image() const { return image_; }
    std::uint64_t Drawings() const { return drawings_; }

    // The pane's picture at another size, drawn off-screen (export).
    QImage Render(QSize size) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Redraw();

    GraphModel model_;
    QImage image_;
    std::uint64_t drawings_ = 0;
};

}  // namespace kavrim::ui
