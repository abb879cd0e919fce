// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page/Page.h"

#include "ui/kit/ControlTable.h"
#include "ui/kit/EngineEvent.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {

// Keeps a page hidden and disabled until SetActive turns it on, matching active_, which starts
// false. SetActive runs the Activate and Deactivate hooks, and event passes engine notifications
// to OnNotification.
Page::Page(Settings& settings, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      engine_(settings.GetEngine()),
      subscriber_(this, settings.Poster(), settings.GetEngine()) {
    SetDialogSize(this, 670, 372);
    setEnabled(false);
    hide();
}

Interaction& Page::Ask() {
    return settings_.Ask();
}

bool Page::MayStart(Operation operation) const {
    return engine_.CanStart(operation);
}

void Page::SetActive(bool active) {
    // A repeated call must not run the hooks twice.
    if (active == active_) {
        return;
    }
    active_ = active;
    setEnabled(active);
    setVisible(active);
    if (active) {
        Activate();
    } else {
        // Subscriptions go first, so Deactivate runs with none left.
        subscriber_.UnsubscribeAll();
        Deactivate();
    }
}

void Page::SetStatusNote(const QString& note) {
    if (note != statusNote_) {
        // Stored before the signal, so a slot that reads StatusNote() gets the new text.
        statusNote_ = note;
        emit StatusNoteChanged();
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
