// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/base/Clock.h"

namespace kavrim::test {

// Real time in which every wait is skipped: a wait returns at once and the clock jumps by its
// length. A worker on it runs its periods and heating times without spending them, while its
// link still waits for real answers. The waits are kept, so that a test can read the times.
// With `skipFromMs`, only waits at least that long are skipped; shorter ones take their time.
class SkippingClock final : public Clock {
  public:
    explicit SkippingClock(std::int64_t skipFromMs = 0) : skipFromMs_(skipFromMs) {}

    struct Wait {
        std::int64_t atMs;
        std::int64_t ms;
    };

    std::int64_t NowMs() override;
    void SleepMs(std::int64_t ms) override;
    bool WaitOrStop(std::int64_t ms, const ManualResetEvent* stop) override;

    std::vector<Wait> Waits() const;

  private:
    const std::int64_t skipFromMs_;
    mutable std::mutex mutex_;
    std::int64_t skippedMs_ = 0;
    std::vector<Wait> waits_;
};

}  // namespace kavrim::test
