// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/engine/Engine.h"
#include "ui/kit/QtMessagePoster.h"

namespace kavrim::ui {

// A window's place in the engine's notification map: it registers the window with the poster
// once, and subscribes and unsubscribes it as the window becomes active or inactive.
class NotificationSubscriber {
  public:
    NotificationSubscriber(QObject* window, QtMessagePoster& poster, Engine& engine);
    ~NotificationSubscriber();
    NotificationSubscriber(const NotificationSubscriber&) = delete;
    NotificationSubscriber& operator=(const NotificationSubscriber&) = delete;

    void Subscribe(std::initializer_list<std::uint32_t> codes);
    void UnsubscribeAll();
    WindowId Id() const { return id_; }

  private:
    QtMessagePoster& poster_;
    Engine& engine_;
    WindowId id_;
};

}  // namespace kavrim::ui
