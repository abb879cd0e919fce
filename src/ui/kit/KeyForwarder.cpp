// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/KeyForwarder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kavrim::ui {

QEvent::Type ForwardedKeyEvent::EventType() {
    // The type number is registered once and then shared by all forwarded events, so receivers can
    // compare against it.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

KeyForwarder::KeyForwarder(QObject* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {}

bool KeyForwarder::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && widget != nullptr && mainWindow_ != nullptr) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const auto* last = qobject_cast<QWidget*>(lastReceiver_.data());
        // The same press handed on to a parent: a new press may reuse the old event's address,
        // but only propagation reaches a strict ancestor of the last receiver.
        const bool again = event == lastForwarded_ && last != nullptr && last != widget &&
                           widget->isAncestorOf(last);
        int code = 0;
        switch (key->key()) {
            case Qt::Key_Escape:
                code = ForwardedKeyEvent::kEscape;
                break;
            case Qt::Key_F1:
                code = ForwardedKeyEvent::kF1;
                break;
            case Qt::Key_F2:
                code = ForwardedKeyEvent::kF2;
                break;
            default:
                break;
        }
        if (code != 0 && !again) {
            lastForwarded_ = event;
            lastReceiver_ = widget;
            // Posting delivers the event later from the event loop, which also deletes it, hence
            // the heap allocation.
            QCoreApplication::postEvent(mainWindow_, new ForwardedKeyEvent(code));
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kavrim::ui
