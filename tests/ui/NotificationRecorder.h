// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <vector>

#include "ui/kit/EngineEvent.h"
#include "ui/kit/NotificationSubscriber.h"

namespace kavrim::ui::test {

// A window that only records the notifications it gets.
class NotificationRecorder final : public QObject {
  public:
    NotificationRecorder(QtMessagePoster& poster, Engine& engine,
                         std::initializer_list<std::uint32_t> codes)
        : subscriber_(this, poster, engine) {
        subscriber_.Subscribe(codes);
    }

    const std::vector<Notification>& Seen() const { return seen_; }
    bool SawState(std::int64_t from, std::int64_t to) const {
        for (const Notification& n : seen_) {
            // For a state change, wparam is compared as the state left and lparam as the state
            // entered.
            if (n.code == kEngineStateChanged && static_cast<std::int64_t>(n.wparam) == from &&
                n.lparam == to) {
                return true;
            }
        }
        return false;
    }
    void Clear() { seen_.clear(); }

  protected:
    bool event(QEvent* event) override {
        // The type is what makes the cast below valid; other events go on to QObject.
        if (event->type() == EngineEvent::EventType()) {
            seen_.push_back(static_cast<EngineEvent*>(event)->GetNotification());
            return true;
        }
        return QObject::event(event);
    }

  private:
    NotificationSubscriber subscriber_;
    std::vector<Notification> seen_;
};

}  // namespace kavrim::ui::test
