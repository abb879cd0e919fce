// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/QueueMessagePoster.h"

#include <algorithm>
#include <thread>

namespace kavrim {

void QueueMessagePoster::AddWindow(WindowId window) {
    std::lock_guard lock(mutex_);
    windows_.insert(window);
}

void QueueMessagePoster::RemoveWindow(WindowId window) {
    std::lock_guard lock(mutex_);
    windows_.erase(window);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [window](const Posted& p) { return p.window == window; }),
                 queue_.end());
}

bool QueueMessagePoster::IsWindow(WindowId window) const {
    std::lock_guard lock(mutex_);
    return windows_.count(window) != 0;
}

void QueueMessagePoster::Post(WindowId window, const Notification& notification) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (windows_.count(window) == 0) {
            return;
        }
        queue_.push_back(Posted{window, notification});
        // A taker that is awake finds it without being woken: the engine posts two or three
        // notifications in a row, and waking a thread that is about to look anyway costs the
        // poster a system call and the taker a trip through the scheduler.
        wake = sleepers_ > 0;
    }
    if (wake) {
        posted_.notify_all();
    }
}

std::optional<Notification> QueueMessagePoster::TakeLocked(WindowId window) {
    const auto it = std::find_if(queue_.begin(), queue_.end(),
                                 [window](const Posted& p) { return p.window == window; });
    if (it == queue_.end()) {
        return std::nullopt;
    }
    Notification notification = it->notification;
    queue_.erase(it);
    return notification;
}

std::optional<Notification> QueueMessagePoster::Take(WindowId window,
                                                     std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    std::unique_lock lock(mutex_);
    std::optional<Notification> taken = TakeLocked(window);
    // The engine posts in bursts (a chunk's records and progress, then the next chunk's some
    // microseconds later): looking again for a moment before going to sleep usually finds the
    // next one, and spares the poster a wake-up and both threads a trip through the scheduler.
    const Clock::time_point lookUntil = std::min(deadline, Clock::now() + kLookAgain);
    while (!taken && Clock::now() < lookUntil) {
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
        taken = TakeLocked(window);
    }
    if (!taken) {
        ++sleepers_;
        posted_.wait_until(lock, deadline, [&] {
            taken = TakeLocked(window);
            return taken.has_value();
        });
        --sleepers_;
    }
    return taken;
}

std::optional<Notification> QueueMessagePoster::TryTake(WindowId window) {
    std::lock_guard lock(mutex_);
    return TakeLocked(window);
}

std::size_t QueueMessagePoster::Pending(WindowId window) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        queue_.begin(), queue_.end(), [window](const Posted& p) { return p.window == window; }));
}

}  // namespace kavrim
