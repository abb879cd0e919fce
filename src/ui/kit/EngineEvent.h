// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>

#include "core/engine/MessagePoster.h"

namespace kavrim::ui {

// An engine notification delivered to a window on the window thread.
class EngineEvent final : public QEvent {
  public:
    explicit EngineEvent(const Notification& notification)
        : QEvent(EventType()), notification_(notification) {}

    const Notification& GetNotification() const { return notification_; }

    static QEvent::Type EventType();

  private:
    Notification notification_;
};

}  // namespace kavrim::ui
