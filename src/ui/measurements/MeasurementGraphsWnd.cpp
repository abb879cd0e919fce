// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/measurements/MeasurementGraphsWnd.h"

#include <QResizeEvent>

#include "core/engine/EngineStates.h"
#include "core/measurements/MeasurementRows.h"
#include "ui/graph/GraphWnd.h"
#include "ui/page/LinkStatusText.h"

namespace kavrim::ui {

MeasurementGraphsWnd::MeasurementGraphsWnd(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

GraphWnd* MeasurementGraphsWnd::Pane(int i) const {
    // The pointer lasts until the count drops to i or lower, because SetPaneCount then deletes the
    // pane.
    return i >= 0 && i < paneCount_ ? panes_[static_cast<std::size_t>(i)] : nullptr;
}

void MeasurementGraphsWnd::Show(const DeviceState& state,
                                const SensorCalibrationLoopMeasurements& latest,
                                LinkState linkState) {
    SetPaneCount(ShownChannelCount(state));
    const bool linkFailed = IsLinkFailure(linkState);
    for (int i = 0; i < paneCount_; ++i) {
        GraphWnd& pane = *panes_[static_cast<std::size_t>(i)];
        const std::optional<std::string> title =
            linkFailed ? std::nullopt : ChannelGraphTitle(state, i);
        if (!title) {
            if (pane.Model().Slots()[0] != -1 || !pane.Model().PaneTitle().empty()) {
                pane.SetPaneTitle({});
                pane.ClearSeries();
            }
            continue;
        }
        pane.SetPaneTitle(QString::fromStdString(*title));
        pane.SetPoints(latest);
        pane.SetSeries({static_cast<int>(kPointChannelBegin) + i, -1, -1, -1}, -1);
    }
}

void MeasurementGraphsWnd::SetPaneCount(int count) {
    count = std::clamp(count, 0, kMaxPanes);
    if (count == paneCount_) {
        return;
    }
    // Panes below the new count survive with their content: going from 3 to 5 adds panes 3 and 4,
    // going back deletes those two.
    for (int i = 0; i < kMaxPanes; ++i) {
        GraphWnd*& pane = panes_[static_cast<std::size_t>(i)];
        if (i < count && pane == nullptr) {
            pane = new GraphWnd(this);
            pane->SetSingleColour(true);
            // A child created after its parent became visible stays hidden until it is shown.
            pane->show();
        } else if (i >= count && pane != nullptr) {
            delete pane;
            pane = nullptr;
        }
    }
    paneCount_ = count;
    PlacePanes();
}

void MeasurementGraphsWnd::PlacePanes() {
    // Without panes the column count would be 0 and the division below would fail.
    if (paneCount_ == 0) {
        return;
    }
    const QRect area = contentsRect();
    const int columns = std::min(paneCount_, kPanesPerRow);
    const int rows = paneCount_ > kPanesPerRow ? 2 : 1;
    // Shares are whole pixels: an area 403 wide with four columns gives 100, 100, 100 and, for the
    // last, 103.
    const int width = area.width() / columns;
    const int height = area.height() / rows;
    for (int i = 0; i < paneCount_; ++i) {
        const int column = i % kPanesPerRow;
        const int row = i / kPanesPerRow;
        const int left = area.left() + column * width;
        const int top = area.top() + row * height;
        // The last of a row or a column reaches the edge.
        const int right = column == columns - 1 ? area.right() + 1 : left + width;
        const int bottom = row == rows - 1 ? area.bottom() + 1 : top + height;
        panes_[static_cast<std::size_t>(i)]->setGeometry(left, top, right - left, bottom - top);
    }
}

void MeasurementGraphsWnd::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    PlacePanes();
}

}  // namespace kavrim::ui
