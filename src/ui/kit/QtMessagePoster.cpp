// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/QtMessagePoster.h"

#include <QCoreApplication>

#include "ui/kit/EngineEvent.h"

namespace kavrim::ui {
namespace {

// Wakes the poster on the window thread to hand out what is queued.
class DeliveryEvent final : public QEvent {
  public:
    DeliveryEvent() : QEvent(Type()) {}

    // The number is requested from Qt once, on first use, and the local static keeps that first
    // use thread-safe.
    static QEvent::Type Type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
};

}  // namespace

QtMessagePoster::QtMessagePoster() {
    burst_.setSingleShot(true);
    burst_.setTimerType(Qt::PreciseTimer);
    connect(&burst_, &QTimer::timeout, this, &QtMessagePoster::Deliver);
}
QtMessagePoster::~QtMessagePoster() = default;

WindowId QtMessagePoster::Register(QObject* window) {
    std::lock_guard lock(mutex_);
    // Ids count up from 1 and an erased one is not given out again, so a late notification cannot
    // reach a newer window, and 0 is free to mean none.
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
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({window, notification});
        wake = !delivering_;
        delivering_ = true;
    }
    if (wake) {
        QCoreApplication::postEvent(this, new DeliveryEvent);
    }
}

bool QtMessagePoster::event(QEvent* event) {
    if (event->type() != DeliveryEvent::Type()) {
        return QObject::event(event);
    }
    Deliver();
    return true;
}

void QtMessagePoster::Deliver() {
    bool delivered = false;
    for (;;) {
        QObject* target = nullptr;
        Notification notification;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                // Nothing came since the last delivery: the next post wakes the thread again.
                delivering_ = delivered;
                break;
            }
            const auto it = windows_.find(queue_.front().window);
            target = it == windows_.end() ? nullptr : it->second.data();
            notification = queue_.front().notification;
            queue_.pop_front();
        }
        delivered = true;
        if (target != nullptr) {
            EngineEvent event(notification);
            QCoreApplication::sendEvent(target, &event);
        }
    }
    if (delivered) {
        burst_.start(kBurstMs);
    }
}

}  // namespace kavrim::ui
