// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavrim {

// A calendar date as the verification date cell holds it.
struct CalendarDate {
    int day = 1;
    int month = 1;
    int year = 1970;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Today's date in UTC, which the verification date cell starts with.
CalendarDate TodayUtc();

// "dd.mm.yyyy" with the day and month zero-padded.
std::string DateCellText(const CalendarDate& date);
// "d.m.yyyy" of a real Gregorian date, white space at both ends allowed; nullopt otherwise.
std::optional<CalendarDate> ParseDateCell(std::string_view text);

// What the detector keeps: seconds from 1970-01-01 00:00 to the start of the date, counted as
// if the date were in UTC. The detector holds the years since 1970 in 8 bits, so the year is
// taken modulo 256 from 1970.
std::uint32_t VerificationDateSeconds(const CalendarDate& date);

// A verification date read from the detector, as a date of the PC's local time: "dd.mm.yyyy".
std::string VerificationDateText(std::uint32_t seconds);

}  // namespace kavrim
