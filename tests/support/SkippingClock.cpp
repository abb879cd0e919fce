// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SkippingClock.h"

#include "core/base/ManualResetEvent.h"

namespace kavrim::test {

// Gives real steady time plus the sum of all skipped waits. WaitOrStop records a long enough wait
// and adds its length to skippedMs_ instead of waiting; SleepMs is the same without a stop event.
// mutex_ guards the sum and the record, so a test can read them while a worker runs.
std::int64_t SkippingClock::NowMs() {
    const std::lock_guard lock(mutex_);
    return SteadyClock::Instance().NowMs() + skippedMs_;
}

void SkippingClock::SleepMs(std::int64_t ms) {
    WaitOrStop(ms, nullptr);
}

bool SkippingClock::WaitOrStop(std::int64_t ms, const ManualResetEvent* stop) {
    if (stop != nullptr && stop->IsSet()) {
        return true;
    }
    // With skipFromMs_ 100, a wait of 99 is real and one of 100 is skipped. The real wait holds no
    // lock, so NowMs is not blocked meanwhile.
    if (ms < skipFromMs_) {
        return SteadyClock::Instance().WaitOrStop(ms, stop);
    }
    {
        const std::lock_guard lock(mutex_);
        const std::int64_t length = ms > 0 ? ms : 0;
        // Adds up the time here because NowMs would lock mutex_ a second time. The record holds
        // the time before the jump.
        waits_.push_back({SteadyClock::Instance().NowMs() + skippedMs_, length});
        skippedMs_ += length;
    }
    return stop != nullptr && stop->IsSet();
}

std::vector<SkippingClock::Wait> SkippingClock::Waits() const {
    const std::lock_guard lock(mutex_);
    return waits_;
}

}  // namespace kavrim::test
