// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

namespace kavrim {

class ManualResetEvent;

// Monotonic milliseconds, waiting, and the wall clock of time stamps. The worker and the link
// take every pause through a Clock so that tests can run retries, time-outs and polling periods
// on a virtual one without spending real time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() = 0;
    virtual void SleepMs(std::int64_t ms) = 0;
    // Waits `ms`, or less once `stop` is set (none: the whole time); true when `stop` is set.
    virtual bool WaitOrStop(std::int64_t ms, const ManualResetEvent* stop);
    // Seconds since 1970-01-01 UTC, for time stamps.
    virtual std::time_t WallSeconds();
};

// std::chrono::steady_clock, real waits and the system's wall clock.
class SteadyClock final : public Clock {
  public:
    std::int64_t NowMs() override;
    void SleepMs(std::int64_t ms) override;
    bool WaitOrStop(std::int64_t ms, const ManualResetEvent* stop) override;
    static SteadyClock& Instance();
};

// Time that moves only when somebody sleeps on it or advances it. Its wall clock starts at the
// epoch unless set.
class VirtualClock final : public Clock {
  public:
    std::int64_t NowMs() override { return now_.load(); }
    void SleepMs(std::int64_t ms) override {
        if (ms > 0) {
            now_ += ms;
        }
    }
    void Advance(std::int64_t ms) { SleepMs(ms); }
    void SetWallSeconds(std::time_t seconds) { wallBase_ = seconds - NowMs() / 1000; }
    std::time_t WallSeconds() override { return wallBase_.load() + NowMs() / 1000; }

  private:
    std::atomic<std::int64_t> now_{0};
    std::atomic<std::time_t> wallBase_{0};
};

}  // namespace kavrim
