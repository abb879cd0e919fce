// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryDates.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

// Converts between moments, local calendar days and ISO date text. Moments become days and back
// through the C library's local time, so the PC's time zone decides where a day begins. Counting
// days goes through the day count of std::chrono instead, which knows no zone and no clock change.
std::chrono::year_month_day Ymd(const CalendarDate& day) {
    return std::chrono::year_month_day(std::chrono::year(day.year),
                                       std::chrono::month(static_cast<unsigned>(day.month)),
                                       std::chrono::day(static_cast<unsigned>(day.day)));
}

CalendarDate FromYmd(const std::chrono::year_month_day& ymd) {
    return {static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

// The moment of local midnight that starts `day`.
HistoryTime LocalMidnight(const CalendarDate& day) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so May 2024 goes in as 124 and 4.
    local.tm_year = day.year - 1900;
    local.tm_mon = day.month - 1;
    local.tm_mday = day.day;
    local.tm_isdst = -1;  // whatever the zone says for that day
    return static_cast<HistoryTime>(std::mktime(&local));
}

}  // namespace

CalendarDate LocalDayOf(HistoryTime time) {
    const std::time_t moment = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return {};
    }
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

// The end is the next day's own midnight, not the start plus 24 hours, so a day on which the
// clocks change can be 23 or 25 hours long.
std::pair<HistoryTime, HistoryTime> LocalDayRange(const CalendarDate& day) {
    return {LocalMidnight(day), LocalMidnight(AddDays(day, 1))};
}

// Going through sys_days carries over months and years: 31 December 2024 plus 1 is 1 January 2025.
CalendarDate AddDays(const CalendarDate& day, int days) {
    return FromYmd(
        std::chrono::year_month_day(std::chrono::sys_days(Ymd(day)) + std::chrono::days(days)));
}

int DaysBetween(const CalendarDate& from, const CalendarDate& to) {
    return static_cast<int>(
        (std::chrono::sys_days(Ymd(to)) - std::chrono::sys_days(Ymd(from))).count());
}

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = ParseInteger(text.substr(0, 4));
    const auto month = ParseInteger(text.substr(5, 2));
    const auto day = ParseInteger(text.substr(8, 2));
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > 31) {
        return std::nullopt;
    }
    const CalendarDate date{static_cast<int>(*day), static_cast<int>(*month),
                            static_cast<int>(*year)};
    // The range check above lets day 31 pass in every month; this refuses dates such as 2023-02-29
    // and 2024-04-31.
    if (!Ymd(date).ok()) {
        return std::nullopt;
    }
    return date;
}

std::string IsoDateText(const CalendarDate& day) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

}  // namespace kavrim
