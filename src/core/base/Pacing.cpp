// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Pacing.h"

#include <algorithm>

namespace kavrim {

Pacing::AnswerPolls::AnswerPolls(const Pacing& pacing, ReadableSource& source,
                                 std::uint8_t endpointKey, int polls)
    : pacing_(pacing),
      source_(source),
      endpointKey_(endpointKey),
      polls_(polls),
      deadline_(pacing_.Time().NowMs() + polls_ * kReadIntervalMs) {}

bool Pacing::AnswerPolls::Next() {
    const WorkerTime& time = pacing_.Time();
    if (pacing_.Mode() == PacingMode::kFixed) {
        if (pollsDone_ >= polls_) {
            return false;
        }
        ++pollsDone_;
        return !time.WaitOrStop(kReadIntervalMs);
    }

    // Fast mode is bounded by the deadline and not by polls_, so bytes arriving in pieces may take
    // more reads than that.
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
    } else if (pacing_.AwaitBytes(source_, endpointKey_, remaining)) {
        return false;
    }
    ++pollsDone_;
    return true;
}

bool Pacing::AwaitBytes(ReadableSource& source, std::uint8_t endpointKey, std::int64_t ms) const {
    if (mode_ == PacingMode::kFixed || time_.StopRequested()) {
        return time_.WaitOrStop(ms);
    }
    const std::int64_t deadline = time_.NowMs() + ms;
    // A wait of 50 ms asks in slices of 20, 20 and 10, measured against the deadline.
    for (std::int64_t remaining = ms; remaining > 0; remaining = deadline - time_.NowMs()) {
        switch (source.WaitReadable(endpointKey, std::min(kStopSliceMs, remaining))) {
            case ReadableWait::kReadable:
                return time_.StopRequested();
            case ReadableWait::kUnsupported:
                // Without readiness news, one wait of at most 100 ms ends the call, even when more
                // time remains.
                return time_.WaitOrStop(std::min(kReadIntervalMs, remaining));
            case ReadableWait::kTimedOut:
                break;
        }
        if (time_.StopRequested()) {
            return true;
        }
    }
    // The time is used up: the read that follows takes whatever came with its end.
    return time_.StopRequested();
}

}  // namespace kavrim
