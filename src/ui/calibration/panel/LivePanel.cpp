// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/panel/LivePanel.h"

#include <QHideEvent>
#include <QShowEvent>

#include "ui/kit/EngineEvent.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {

// Keeps a panel's engine subscriptions in step with its being enabled and visible. Show, hide and
// enable changes all lead to UpdateLive, which acts only on a real change of state.
LivePanel::LivePanel(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : QWidget(parent),
      context_(context),
      host_(host),
      subscriber_(this, context.Poster(), context.GetEngine()) {}

LivePanel::~LivePanel() = default;

Engine& LivePanel::GetEngine() {
    return context_.GetEngine();
}

bool LivePanel::event(QEvent* event) {
    if (event->type() == EngineEvent::EventType()) {
        // A notification posted before the panel stopped listening is dropped.
        if (live_) {
            OnNotification(static_cast<EngineEvent*>(event)->GetNotification());
        }
        return true;
    }
    return QWidget::event(event);
}

void LivePanel::changeEvent(QEvent* event) {
    // The base handler runs first here and in the two handlers below; UpdateLive then reads the
    // widget's state rather than the event.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        UpdateLive();
    }
}

void LivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateLive();
}

void LivePanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    UpdateLive();
}

void LivePanel::UpdateLive() {
    const bool live = isEnabled() && isVisible();
    if (live == live_) {
        return;
    }
    // Set before the hooks run, so IsLive already gives the new state inside BecomeLive and
    // EndLive.
    live_ = live;
    if (live) {
        BecomeLive();
    } else {
        // Subscriptions go first, so EndLive runs with the panel no longer subscribed.
        subscriber_.UnsubscribeAll();
        EndLive();
    }
}

}  // namespace kavrim::ui
