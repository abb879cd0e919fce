// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/VerificationDate.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

constexpr int kEpochYear = 1970;

// Does not validate: 31.02 converts too, and only ok() on the result tells. Day and month must
// already be small positive numbers, since chrono keeps them in narrow unsigned types.
std::chrono::year_month_day ToYmd(const CalendarDate& date) {
    return std::chrono::year_month_day(std::chrono::year(date.year),
                                       std::chrono::month(static_cast<unsigned>(date.month)),
                                       std::chrono::day(static_cast<unsigned>(date.day)));
}

}  // namespace

CalendarDate TodayUtc() {
    // Cuts the time of day off, leaving the whole days from which the calendar date is built.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd(today);
    return CalendarDate{static_cast<int>(static_cast<unsigned>(ymd.day())),
                        static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(ymd.year())};
}

std::string DateCellText(const CalendarDate& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%d", date.day, date.month, date.year);
    return text;
}

std::optional<CalendarDate> ParseDateCell(std::string_view text) {
    const std::string_view trimmed = TrimSpace(text);
    const std::size_t first = trimmed.find('.');
    const std::size_t second = trimmed.find('.', first == std::string_view::npos ? 0 : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto day = ParseInteger(trimmed.substr(0, first));
    const auto month = ParseInteger(trimmed.substr(first + 1, second - first - 1));
    const auto year = ParseInteger(trimmed.substr(second + 1));
    // The ranges are checked on the parsed integers, before the casts to int and to the chrono
    // types could change an out-of-range number.
    if (!day || !month || !year || *day < 1 || *day > 31 || *month < 1 || *month > 12 ||
        *year < 1 || *year > 9999) {
        return std::nullopt;
    }
    const CalendarDate date{static_cast<int>(*day), static_cast<int>(*month),
                            static_cast<int>(*year)};
    // The ranges alone let 31.04 or 29.02.2023 through; the calendar check rejects them.
    if (!ToYmd(date).ok()) {
        return std::nullopt;
    }
    return date;
}

std::uint32_t VerificationDateSeconds(const CalendarDate& date) {
    // The cast does the modulo: 2024 gives 54 and stays 2024, while 2230 gives 260, kept as 4, and
    // is stored as 1974.
    const auto yearsSinceEpoch = static_cast<std::uint8_t>(date.year - kEpochYear);
    CalendarDate stored = date;
    stored.year = kEpochYear + yearsSinceEpoch;
    const std::chrono::sys_days days(ToYmd(stored));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(days.time_since_epoch());
    return static_cast<std::uint32_t>(seconds.count());
}

std::string VerificationDateText(std::uint32_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return {};
    }
    char text[48];
    // A result of 0 means the text did not fit, and the buffer's contents are then unspecified.
    if (std::strftime(text, sizeof text, "%d.%m.%Y", &local) == 0) {
        return {};
    }
    return text;
}

}  // namespace kavrim
