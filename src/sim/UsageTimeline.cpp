// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/UsageTimeline.h"

#include <algorithm>

namespace kavrim::sim {

// Places a moment in one of the detector's switched-on sessions, counted in days back from
// today's. Day length is at least 1, so SessionAt can divide by it.
UsageTimeline::UsageTimeline(std::int64_t now, std::int64_t dayLength)
    : now_(now),
      dayLength_(std::max<std::int64_t>(dayLength, 1)),
      working_(std::max<std::int64_t>(
          static_cast<std::int64_t>(static_cast<double>(dayLength_) * kWorkingShareOfDay), 1)),
      todayStart_(now - kTodayOnSeconds) {}

std::optional<std::int64_t> UsageTimeline::SessionAt(std::int64_t seconds) const {
    if (seconds > now_) {
        return std::nullopt;
    }
    if (seconds >= todayStart_) {
        return 0;
    }
    // Rounds up: 1 second before today's start gives 1, exactly one day length before still gives
    // 1, a second earlier gives 2.
    const std::int64_t daysBack = (todayStart_ - seconds + dayLength_ - 1) / dayLength_;
    if (seconds < SessionStart(daysBack) + working_) {
        return daysBack;
    }
    return std::nullopt;
}

}  // namespace kavrim::sim
