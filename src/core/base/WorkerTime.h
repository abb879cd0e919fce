// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ctime>

#include "core/base/Clock.h"
#include "core/base/ManualResetEvent.h"

namespace kavrim {

// The time of the worker thread: its clock, its stop event, and every wait it makes. The pacing
// of the link, the polling period, the clear command's poll and the time stamps of the records
// all go through one of these, so that a stop ends every wait at once and tests run the worker
// on a virtual clock. A small value: it refers to the clock and to the event, which its owner
// keeps alive.
class WorkerTime {
  public:
    explicit WorkerTime(Clock& clock = SteadyClock::Instance(),
                        const ManualResetEvent* stop = nullptr)
        : clock_(&clock), stop_(stop) {}

    Clock& GetClock() const { return *clock_; }
    // None: nothing stops the waits.
    const ManualResetEvent* StopEvent() const { return stop_; }

    bool StopRequested() const { return stop_ != nullptr && stop_->IsSet(); }
    // Waits `ms`, or less once the stop event is set; true when it is set.
    bool WaitOrStop(std::int64_t ms) const { return clock_->WaitOrStop(ms, stop_); }
    // Monotonic milliseconds.
    std::int64_t NowMs() const { return clock_->NowMs(); }
    // Seconds since 1970-01-01 UTC, for the records' time stamps.
    std::time_t WallNow() const { return clock_->WallSeconds(); }

  private:
    Clock* clock_;
    const ManualResetEvent* stop_;
};

}  // namespace kavrim
