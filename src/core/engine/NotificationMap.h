// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/base/CriticalSection.h"
#include "core/engine/MessagePoster.h"

namespace kavrim {

// Which windows want which notification. Lists keep subscription order and hold each window
// once; a window destroyed without unsubscribing is skipped when posting and stays listed.
class NotificationMap {
  public:
    explicit NotificationMap(MessagePoster* poster = nullptr) : poster_(poster) {}
    virtual ~NotificationMap() = default;
    NotificationMap(const NotificationMap&) = delete;
    NotificationMap& operator=(const NotificationMap&) = delete;

    // The poster is set once, before any window subscribes.
    void SetPoster(MessagePoster* poster);

    void Subscribe(WindowId window, std::uint32_t code);
    // Removes the window from every list.
    void Unsubscribe(WindowId window);
    void Post(std::uint32_t code, std::uint64_t wparam, std::int64_t lparam);

    // Copy of one code's list (tests and diagnostics); empty when there is none.
    std::vector<WindowId> Subscribers(std::uint32_t code);
    bool HasList(std::uint32_t code);

  private:
    TCriticalSection lock_;
    std::map<std::uint32_t, std::vector<WindowId>> lists_;
    MessagePoster* poster_;
};

}  // namespace kavrim
