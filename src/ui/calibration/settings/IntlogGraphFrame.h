// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui/kit/NotificationSubscriber.h"

namespace kavrim::ui {

class GraphWnd;
class Settings;

// "График лога измерений": the sensor's internal log drawn by a graph pane that fills the
// window, redrawn when the engine's log has changed. A top-most window of its own, 600 x 400
// at first and never smaller than 400 x 300.
class IntlogGraphFrame final : public QWidget {
    Q_OBJECT

  public:
    static constexpr QSize kStartSize{600, 400};
    static constexpr QSize kMinimumSize{400, 300};

    explicit IntlogGraphFrame(Settings& settings, QWidget* parent = nullptr);

    GraphWnd& Graph() const { return *graph_; }

  protected:
    bool event(QEvent* event) override;

  private:
    void Rebuild();

    Settings& settings_;
    NotificationSubscriber subscriber_;
    GraphWnd* graph_;
    bool rebuildQueued_ = false;
};

}  // namespace kavrim::ui
