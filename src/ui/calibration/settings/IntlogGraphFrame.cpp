#include "ui/calibration/settings/IntlogGraphFrame.h"

#include <QVBoxLayout>

#include "core/calibration/IntlogGraph.h"
#include "ui/app/Settings.h"
#include "ui/graph/GraphWnd.h"
#include "ui/kit/EngineEvent.h"
#include "ui/kit/StringTable.h"

namespace kavrim::ui {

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
        if (static_cast<EngineEvent*>(event)->GetNotification().code == kIntlogChanged) {
            Rebuild();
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
    const Taken taken = engine.WithRecords([](const EngineRecords& records) {
        return Taken{records.intlog, records.sensor};
    });
    IntlogGraph graph = BuildIntlogGraph(taken.log, taken.sensor);
    graph_->SetPoints(graph.points);
    graph_->SetSeries(graph.seriesIds, graph.timeStep);
}

}  // namespace kavrim::ui
