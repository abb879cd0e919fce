// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Clock.h"

#include <chrono>
#include <thread>

#include "core/base/ManualResetEvent.h"

namespace kavrim {

// A stop set during the sleep is noticed only afterwards, so this version does not cut the wait
// short.
bool Clock::WaitOrStop(std::int64_t ms, const ManualResetEvent* stop) {
    if (stop != nullptr && stop->IsSet()) {
        return true;
    }
    SleepMs(ms);
    return stop != nullptr && stop->IsSet();
}

std::time_t Clock::WallSeconds() {
    return std::time(nullptr);
}

std::int64_t SteadyClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepMs(std::int64_t ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

bool SteadyClock::WaitOrStop(std::int64_t ms, const ManualResetEvent* stop) {
    if (stop == nullptr) {
        SleepMs(ms);
        return false;
    }
    // A negative time counts as zero, which merely asks for the event's present state.
    return stop->WaitFor(std::chrono::milliseconds(ms > 0 ? ms : 0));
}

SteadyClock& SteadyClock::Instance() {
    static SteadyClock clock;
    return clock;
}

}  // namespace kavrim
