// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/VerificationDue.h"

#include "core/history/HistoryDates.h"

namespace kavrim {

VerificationDue VerificationDueOf(const HistoryDetector& detector, int intervalDays,
                                  HistoryTime now, int soonDays) {
    VerificationDue result;
    if (!detector.verificationDate) {
        return result;
    }
    // The detector keeps the start of the date counted as if in UTC; it is shown as a local
    // date, as the device page shows it.
    const CalendarDate verified = LocalDayOf(*detector.verificationDate);
    result.due = AddDays(verified, intervalDays);
    const int left = DaysBetween(LocalDayOf(now), *result.due);
    result.state = left < 0           ? DueState::kOverdue
                   : left <= soonDays ? DueState::kDueSoon
                                      : DueState::kInTime;
    return result;
}

}  // namespace kavrim
