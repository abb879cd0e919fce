// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kavrim {

// An event that stays set until it is reset, like the stop event of the worker: once set,
// every later check sees it.
class ManualResetEvent {
  public:
    explicit ManualResetEvent(bool initiallySet = false) : set_(initiallySet) {}
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set or the time passes; true when it is set.
    bool WaitFor(std::chrono::milliseconds timeout) const;
    void Wait() const;
    // How many threads are waiting right now (for tests of the waking).
    int Waiting() const;

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_;
    mutable int waiting_ = 0;
};

}  // namespace kavrim
