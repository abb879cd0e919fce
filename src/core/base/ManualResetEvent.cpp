// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/ManualResetEvent.h"

namespace kavrim {

void ManualResetEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool ManualResetEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    ++waiting_;
    // The wait releases the mutex, so Set and Waiting can run meanwhile. The predicate absorbs
    // spurious wakeups and returns at once when already set.
    const bool set = changed_.wait_for(lock, timeout, [this] { return set_; });
    --waiting_;
    return set;
}

void ManualResetEvent::Wait() const {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.wait(lock, [this] { return set_; });
    --waiting_;
}

int ManualResetEvent::Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

}  // namespace kavrim
