#include "core/base/Pacing.h"

#include <algorithm>

namespace kavrim {

Pacing::AnswerPolls::AnswerPolls(const Pacing& pacing, ReadableSource& source,
                                 std::uint8_t endpointKey, int polls)
    : pacing_(pacing), source_(source), endpointKey_(endpointKey), polls_(polls) {
    if (pacing_.Mode() == PacingMode::kFast) {
        deadline_ = pacing_.GetClock().NowMs() + polls_ * kReadIntervalMs;
    }
}

bool Pacing::AnswerPolls::Next() {
    Clock& clock = pacing_.GetClock();
    if (pacing_.Mode() == PacingMode::kFixed) {
        if (pollsDone_ >= polls_) {
            return false;
        }
        ++pollsDone_;
        clock.SleepMs(kReadIntervalMs);
        return true;
    }

    const std::int64_t remaining = deadline_ - clock.NowMs();
    if (remaining <= 0) {
        return false;
    }
    // A link that says "readable" and then yields nothing must not make the loop spin: sleep
    // one interval before trying again.
    if (lastReadEmpty_ && pollsDone_ > 0) {
        clock.SleepMs(std::min(kReadIntervalMs, remaining));
    } else if (source_.WaitReadable(endpointKey_, remaining) == ReadableWait::kUnsupported) {
        clock.SleepMs(std::min(kReadIntervalMs, remaining));
    }
    ++pollsDone_;
    return true;
}

}  // namespace kavrim
