// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavrim {

// Numbers that the program formats or parses itself always use "." as the decimal separator and
// no digit grouping, whatever the user's regional settings.

// printf "%.Nf" without the locale.
std::string FormatFixed(double value, int decimals);

// A satellite position as the pages show it: "55.750000, 37.619999", then " (ГЛОНАСС)" when the
// fix came from that system. Empty unless both coordinates are there (float bits, FFFFFFFF for
// none).
std::string FormatPosition(std::uint32_t latitudeBits, std::uint32_t longitudeBits, bool glonass);

// The whole text, white space at both ends allowed, must be one number.
std::optional<double> ParseDouble(std::string_view text);
std::optional<std::int64_t> ParseInteger(std::string_view text);

// atof and atoi: the longest number at the start (after white space); 0 when there is none.
double LeadingDouble(std::string_view text);
std::int64_t LeadingInteger(std::string_view text);
// LeadingDouble as a 32-bit float; a number beyond the float range gives an infinity of its sign.
float LeadingFloat(std::string_view text);

// Removes space, tab, CR, LF, VT and FF at both ends.
std::string_view TrimSpace(std::string_view text);

// Equal texts when ASCII letters are compared without regard to case.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace kavrim
