/*
 * Turns a tab page on and off and hands engine events posted to the widget to the page's own
 * handler. SetActive() calls the Activate and Deactivate hooks only on a real change of state, and
 * the constructor leaves the page hidden and disabled to match.
 */
#include "ui/kit/Page.h"

#include "ui/kit/DialogUnits.h"
#include "ui/kit/EngineEvent.h"

namespace kavrim::ui {

Page::Page(Engine& engine, QtMessagePoster& poster, QWidget* parent)
    : QWidget(parent), engine_(engine), subscriber_(this, poster, engine) {
    setFont(DialogUnits::DialogFont());
    setEnabled(false);
    hide();
}

void Page::SetActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    setEnabled(active);
    setVisible(active);
    if (active) {
        Activate();
    } else {
        // Subscriptions go first, before the derived page winds down its own work.
        subscriber_.UnsubscribeAll();
        Deactivate();
    }
}

bool Page::event(QEvent* event) {
    if (event->type() == EngineEvent::EventType()) {
        OnNotification(static_cast<EngineEvent*>(event)->GetNotification());
        return true;
    }
    return QWidget::event(event);
}

}  // namespace kavrim::ui
