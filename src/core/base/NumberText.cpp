// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/base/ByteOrder.h"

namespace kavrim {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view SkipLeadingSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    return text.substr(i);
}

// from_chars does not take a leading '+'; printf-style parsers do.
std::string_view SkipPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" and a lone "+" keep the plus, so from_chars rejects them.
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-') {
        return text.substr(1);
    }
    return text;
}

}  // namespace

std::string_view TrimSpace(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 89 decimals. A result that does not fit gives "?".
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    if (result.ec != std::errc()) {
        return "?";
    }
    return std::string(buffer, result.ptr);
}

std::string FormatPosition(std::uint32_t latitudeBits, std::uint32_t longitudeBits, bool glonass) {
    // Checked on the raw bits, because FFFFFFFF read as a float is a NaN and would be shown as
    // "nan".
    if (latitudeBits == kAbsentValue || longitudeBits == kAbsentValue) {
        return {};
    }
    std::string text = FormatFixed(FloatFromBits(latitudeBits), 6);
    text += ", ";
    text += FormatFixed(FloatFromBits(longitudeBits), 6);
    if (glonass) {
        text += " (ГЛОНАСС)";
    }
    return text;
}

std::optional<double> ParseDouble(std::string_view text) {
    const std::string_view body = SkipPlus(TrimSpace(text));
    if (body.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    // from_chars stops at the first character it cannot use, so "12abc" succeeds with 12 and only
    // the end pointer shows the rest. A number out of range is refused too.
    if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    const std::string_view body = SkipPlus(TrimSpace(text));
    if (body.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    // Decimal digits only: "1.5" stops at the point and "0x10" at the x, so both are refused.
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return value;
}

double LeadingDouble(std::string_view text) {
    const std::string_view body = SkipPlus(SkipLeadingSpace(text));
    double value = 0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

std::int64_t LeadingInteger(std::string_view text) {
    const std::string_view body = SkipPlus(SkipLeadingSpace(text));
    std::int64_t value = 0;
    // The end pointer is not looked at, so "12 V" gives 12 and "1.9" gives 1.
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    // A number beyond 64 bits gives 0; it is not clamped to the nearest limit.
    if (result.ec == std::errc::result_out_of_range) {
        return 0;
    }
    return result.ec == std::errc() ? value : 0;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // Equal lengths are needed before the loop, which indexes both texts with one counter.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

float LeadingFloat(std::string_view text) {
    const double value = LeadingDouble(text);
    // Converting a finite double beyond the float range is undefined in C++, so the infinity is
    // chosen by hand: 1e39 exceeds about 3.4e38 and gives +infinity. NaN and infinities go through
    // the plain cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

}  // namespace kavrim
