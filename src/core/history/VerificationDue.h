// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "core/device/VerificationDate.h"
#include "core/history/HistoryRecords.h"

namespace kavrim {

// When a detector's next verification is due: its verification date plus the interval. Due
// from `soonDays` days before that date on, overdue after it.
enum class DueState { kUnknown, kInTime, kDueSoon, kOverdue };

struct VerificationDue {
    std::optional<CalendarDate> due;
    DueState state = DueState::kUnknown;
};

inline constexpr int kVerificationDueSoonDays = 30;

VerificationDue VerificationDueOf(const HistoryDetector& detector, int intervalDays,
                                  HistoryTime now, int soonDays = kVerificationDueSoonDays);

}  // namespace kavrim
