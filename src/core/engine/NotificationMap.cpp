// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/NotificationMap.h"

#include <algorithm>

namespace kavrim {

void NotificationMap::SetPoster(MessagePoster* poster) {
    TCsLock lock(lock_);
    poster_ = poster;
}

void NotificationMap::Subscribe(WindowId window, std::uint32_t code) {
    TCsLock lock(lock_);
    // Indexing creates the list at a code's first subscription. Unsubscribe removes windows but
    // keeps the list, so HasList stays true afterwards.
    std::vector<WindowId>& list = lists_[code];
    if (std::find(list.begin(), list.end(), window) == list.end()) {
        list.push_back(window);
    }
}

void NotificationMap::Unsubscribe(WindowId window) {
    TCsLock lock(lock_);
    for (auto& [code, list] : lists_) {
        const auto it = std::find(list.begin(), list.end(), window);
        // One erase per list is enough, because Subscribe never adds a window twice.
        if (it != list.end()) {
            list.erase(it);
        }
    }
}

void NotificationMap::Post(std::uint32_t code, std::uint64_t wparam, std::int64_t lparam) {
    // The lock is held through the whole loop, so once Unsubscribe returns, no post already under
    // way can still reach that window. This relies on the poster not waiting for the receiver.
    TCsLock lock(lock_);
    const auto it = lists_.find(code);
    // Without a poster the notification is dropped, not kept for later.
    if (it == lists_.end() || poster_ == nullptr) {
        return;
    }
    const Notification notification{code, wparam, lparam};
    for (const WindowId window : it->second) {
        if (poster_->IsWindow(window)) {
            poster_->Post(window, notification);
        }
    }
}

std::vector<WindowId> NotificationMap::Subscribers(std::uint32_t code) {
    TCsLock lock(lock_);
    const auto it = lists_.find(code);
    return it == lists_.end() ? std::vector<WindowId>{} : it->second;
}

bool NotificationMap::HasList(std::uint32_t code) {
    TCsLock lock(lock_);
    return lists_.count(code) != 0;
}

}  // namespace kavrim
