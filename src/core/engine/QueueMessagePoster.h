// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>

#include "core/engine/MessagePoster.h"

namespace kavrim {

// Windows without a window system: each registered id has a queue of posted notifications.
// The command-line program and the tests take them out on their own thread.
class QueueMessagePoster final : public MessagePoster {
  public:
    void AddWindow(WindowId window);
    // The window is gone: later posts to it are dropped, its queue is emptied.
    void RemoveWindow(WindowId window);

    bool IsWindow(WindowId window) const override;
    void Post(WindowId window, const Notification& notification) override;

    // The oldest notification of the window, waiting at most `timeout` for one: looking again
    // for up to kLookAgain, then asleep until one is posted.
    std::optional<Notification> Take(WindowId window, std::chrono::milliseconds timeout);
    std::optional<Notification> TryTake(WindowId window);
    std::size_t Pending(WindowId window) const;

    static constexpr std::chrono::microseconds kLookAgain{50};

  private:
    struct Posted {
        WindowId window;
        Notification notification;
    };

    std::optional<Notification> TakeLocked(WindowId window);

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    int sleepers_ = 0;  // takers waiting for a notification
    std::set<WindowId> windows_;
    std::deque<Posted> queue_;
};

}  // namespace kavrim
