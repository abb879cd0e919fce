#include "core/base/Pacing.h"

#include <algorithm>

namespace kavrim {

Pacing::AnswerPolls::AnswerPolls(const Pacing& pacing, ReadableSource& source,
                                 std::uint8_t endpointKey, int polls)
    : pacing_(pacing), source_(source), endpointKey_(endpointKey), polls_(polls) {
    if (pacing_.Mode() == PacingMode::kFast) {
        deadline_ = pacing_.Time().NowMs() + polls_ * kReadIntervalMs;
    }
}

bool Pacing::AnswerPolls::Next() {
    const WorkerTime& time = pacing_.Time();
    if (pacing_.Mode() == PacingMode::kFixed) {
        if (pollsDone_ >= polls_) {
            return false;
        }
        ++pollsDone_;
        return !time.WaitOrStop(kReadIntervalMs);
    }

    const std::int64_t remaining = deadline_ - time.NowMs();
    if (remaining <= 0 || time.StopRequested()) {
        return false;
    }
    // A link that says "readable" and then yields nothing must not make the loop spin: sleep
    // one interval before trying again.
    if (lastReadEmpty_ && pollsDone_ > 0) {
        if (time.WaitOrStop(std::min(kReadIntervalMs, remaining))) {
            return false;
        }
    } else if (!WaitForBytes(remaining)) {
        return false;
    }
    ++pollsDone_;
    return true;
}

bool Pacing::AnswerPolls::WaitForBytes(std::int64_t remaining) {
    const WorkerTime& time = pacing_.Time();
    while (remaining > 0) {
        switch (source_.WaitReadable(endpointKey_, std::min(kStopSliceMs, remaining))) {
            case ReadableWait::kReadable:
                return !time.StopRequested();
            case ReadableWait::kUnsupported:
                return !time.WaitOrStop(std::min(kReadIntervalMs, remaining));
            case ReadableWait::kTimedOut:
                break;
        }
        if (time.StopRequested()) {
            return false;
        }
        remaining = deadline_ - time.NowMs();
    }
    // The budget is used up: one last read takes whatever came with its end.
    return true;
}

}  // namespace kavrim
