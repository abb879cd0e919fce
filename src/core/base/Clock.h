#pragma once

#include <atomic>
#include <cstdint>

namespace kavrim {

// Monotonic milliseconds and sleeping. The link layer takes every pause through a Clock so that
// tests can run retries and time-outs on a virtual one without spending real time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() = 0;
    virtual void SleepMs(std::int64_t ms) = 0;
};

// std::chrono::steady_clock and real sleeps.
class SteadyClock final : public Clock {
  public:
    std::int64_t NowMs() override;
    void SleepMs(std::int64_t ms) override;
    static SteadyClock& Instance();
};

// Time that moves only when somebody sleeps on it or advances it.
class VirtualClock final : public Clock {
  public:
    std::int64_t NowMs() override { return now_.load(); }
    void SleepMs(std::int64_t ms) override {
        if (ms > 0) {
            now_ += ms;
        }
    }
    void Advance(std::int64_t ms) { SleepMs(ms); }

  private:
    std::atomic<std::int64_t> now_{0};
};

}  // namespace kavrim
