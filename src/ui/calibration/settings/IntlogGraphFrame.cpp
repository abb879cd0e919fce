// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/IntlogGraphFrame.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/calibration/IntlogGraph.h"
#include "ui/graph/GraphWnd.h"
#include "ui/kit/EngineEvent.h"
#include "ui/kit/StringTable.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {

// Shows the sensor's internal log as a graph in a separate window. The graph is built once on
// opening, and after that each kIntlogChanged notification leads to a rebuild queued on the event
// loop.
IntlogGraphFrame::IntlogGraphFrame(Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      settings_(settings),
      subscriber_(this, settings.Poster(), settings.GetEngine()),
      graph_(new GraphWnd(this)) {
    setWindowTitle(Str(188));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graph_);
    setMinimumSize(kMinimumSize);
    resize(kStartSize);
    Rebuild();
    subscriber_.Subscribe({kIntlogChanged});
}

bool IntlogGraphFrame::event(QEvent* event) {
    if (event->type() == EngineEvent::EventType()) {
        // A log read brings one notification per record: the graph is rebuilt once for all
        // that have arrived, at the next turn of the event loop.
        if (static_cast<EngineEvent*>(event)->GetNotification().code == kIntlogChanged &&
            !rebuildQueued_) {
            rebuildQueued_ = true;
            // The flag is cleared before the rebuild, so a later notification can queue another.
            // Passing `this` as context cancels the call if the window is destroyed first.
            QTimer::singleShot(0, this, [this] {
                rebuildQueued_ = false;
                Rebuild();
            });
        }
        return true;
    }
    return QWidget::event(event);
}

void IntlogGraphFrame::Rebuild() {
    struct Taken {
        SensorIntlog log;
        SensorState sensor;
    };
    Engine& engine = settings_.GetEngine();
    // Copies the log and the sensor state in one visit to the engine's records, so the graph is
    // built from a matching pair. The building itself works on the copies, outside the callback.
    const Taken taken = engine.WithRecords([](const EngineRecords& records) {
        return Taken{records.intlog, records.sensor};
    });
    IntlogGraph graph = BuildIntlogGraph(taken.log, taken.sensor);
    graph_->SetPoints(graph.points);
    graph_->SetSeries(graph.seriesIds, graph.timeStep);
}

}  // namespace kavrim::ui
