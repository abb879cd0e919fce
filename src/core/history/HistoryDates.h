// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/device/VerificationDate.h"
#include "core/history/HistoryRecords.h"

namespace kavrim {

// Calendar days of the service history: the PC's local days, as the user names them.

// The local day of a moment, and the moments [first, end) of a local day.
CalendarDate LocalDayOf(HistoryTime time);
std::pair<HistoryTime, HistoryTime> LocalDayRange(const CalendarDate& day);
CalendarDate AddDays(const CalendarDate& day, int days);
// Days from `from` to `to`: negative when `to` comes first.
int DaysBetween(const CalendarDate& from, const CalendarDate& to);
// "YYYY-MM-DD" of a real date; nullopt otherwise.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);
std::string IsoDateText(const CalendarDate& day);

}  // namespace kavrim
