// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace kavrim::sim {

// When the detector was switched on, as the journals generated at start tell it: today since a
// little over an hour before now (a service session in the morning), and on every day before
// for one working day. After switching on, the sensors warm up before they give readings and the
// satellite receiver needs a while for its first fix.
class UsageTimeline {
  public:
    static constexpr std::int64_t kTodayOnSeconds = 80 * 60;
    static constexpr std::int64_t kDaySeconds = 86400;
    static constexpr double kWorkingShareOfDay = 0.375;  // nine hours of twenty-four
    static constexpr std::int64_t kWarmUpSeconds = 120;
    static constexpr std::int64_t kFirstFixSeconds = 180;

    // `dayLength` shorter than a day squeezes many "days" before today into the past, for
    // journals that would otherwise reach back centuries; today stays as it is.
    explicit UsageTimeline(std::int64_t now, std::int64_t dayLength = kDaySeconds);

    std::int64_t Now() const { return now_; }
    std::int64_t DayLength() const { return dayLength_; }
    std::int64_t WorkingSeconds() const { return working_; }
    // Switched on `daysBack` days ago (0: today).
    std::int64_t SessionStart(std::int64_t daysBack) const {
        return todayStart_ - daysBack * dayLength_;
    }
    // Switched off again; today's session has not ended, so it is now.
    std::int64_t SessionEnd(std::int64_t daysBack) const {
        return daysBack == 0 ? now_ : SessionStart(daysBack) + working_;
    }
    // The session (days back) that `seconds` falls in; none while the detector was off or
    // after now.
    std::optional<std::int64_t> SessionAt(std::int64_t seconds) const;

  private:
    std::int64_t now_;
    std::int64_t dayLength_;
    std::int64_t working_;
    std::int64_t todayStart_;
};

}  // namespace kavrim::sim
