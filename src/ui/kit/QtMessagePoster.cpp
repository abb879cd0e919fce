// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/QtMessagePoster.h"

#include <QCoreApplication>

#include "ui/kit/EngineEvent.h"

namespace kavrim::ui {
namespace {

// Carries a notification to the poster on the window thread, with the window it is for.
class RoutedEvent final : public QEvent {
  public:
    RoutedEvent(WindowId target, const Notification& notification)
        : QEvent(Type()), target_(target), notification_(notification) {}

    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    WindowId target_;
    Notification notification_;
};

}  // namespace

QtMessagePoster::QtMessagePoster() = default;
QtMessagePoster::~QtMessagePoster() = default;

WindowId QtMessagePoster::Register(QObject* window) {
    std::lock_guard lock(mutex_);
    const WindowId id = next_++;
    windows_[id] = window;
    // A window destroyed without unregistering is no window any more.
    connect(window, &QObject::destroyed, this, [this, id] { Unregister(id); });
    return id;
}

void QtMessagePoster::Unregister(WindowId window) {
    std::lock_guard lock(mutex_);
    windows_.erase(window);
}

WindowId QtMessagePoster::IdOf(const QObject* window) const {
    std::lock_guard lock(mutex_);
    for (const auto& [id, object] : windows_) {
        if (object.data() == window) {
            return id;
        }
    }
    return 0;
}

bool QtMessagePoster::IsWindow(WindowId window) const {
    std::lock_guard lock(mutex_);
    return windows_.count(window) != 0;
}

void QtMessagePoster::Post(WindowId window, const Notification& notification) {
    QCoreApplication::postEvent(this, new RoutedEvent(window, notification));
}

bool QtMessagePoster::event(QEvent* event) {
    if (event->type() != RoutedEvent::Type()) {
        return QObject::event(event);
    }
    const auto* routed = static_cast<RoutedEvent*>(event);
    QObject* target = nullptr;
    {
        std::lock_guard lock(mutex_);
        const auto it = windows_.find(routed->target_);
        target = it == windows_.end() ? nullptr : it->second.data();
    }
    if (target != nullptr) {
        EngineEvent delivered(routed->notification_);
        QCoreApplication::sendEvent(target, &delivered);
    }
    return true;
}

}  // namespace kavrim::ui
