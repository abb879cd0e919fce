#include "core/engine/QueueMessagePoster.h"

#include <algorithm>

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
    {
        std::lock_guard lock(mutex_);
        if (windows_.count(window) == 0) {
            return;
        }
        queue_.push_back(Posted{window, notification});
    }
    posted_.notify_all();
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
    std::unique_lock lock(mutex_);
    std::optional<Notification> taken;
    posted_.wait_for(lock, timeout, [&] {
        taken = TakeLocked(window);
        return taken.has_value();
    });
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
