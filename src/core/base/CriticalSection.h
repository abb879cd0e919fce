// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>

namespace kavrim {

// One critical section. Re-entrant: the thread that holds it may enter it again, as every
// caller in the engine expects.
class TCriticalSection {
  public:
    TCriticalSection() = default;
    virtual ~TCriticalSection() = default;
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    void Enter() { mutex_.lock(); }
    // Enters only when no other thread holds the section; true when entered.
    bool TryEnter() { return mutex_.try_lock(); }
    void Leave() { mutex_.unlock(); }

  private:
    std::recursive_mutex mutex_;
};

// Scoped lock on a TCriticalSection. Lock() and Unlock() act only when the flag says so, so a
// block may release the section early and the destructor still balances exactly.
class TCsLock {
  public:
    explicit TCsLock(TCriticalSection& section) : section_(section) {
        section_.Enter();
        locked_ = true;
    }
    ~TCsLock() {
        if (locked_) {
            section_.Leave();
        }
    }
    TCsLock(const TCsLock&) = delete;
    TCsLock& operator=(const TCsLock&) = delete;

    void Lock() {
        if (!locked_) {
            section_.Enter();
            locked_ = true;
        }
    }
    void Unlock() {
        if (locked_) {
            section_.Leave();
            locked_ = false;
        }
    }
    bool IsLocked() const { return locked_; }

  private:
    TCriticalSection& section_;
    bool locked_ = false;
};

}  // namespace kavrim
