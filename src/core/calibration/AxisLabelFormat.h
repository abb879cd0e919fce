// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kavrim {

// The text of a value-axis label: as many decimals as the step needs (three up to a step of
// 0.005, two up to 0.05, one up to 0.5, none above), "." as the decimal point whatever the
// locale, and the whole part grouped by three with "'": 18000 -> "18'000", -1234.5 -> "-1'234.5".
// A value that rounds to zero shows no minus sign.
std::string FormatAxisLabel(double value, double step);

int AxisLabelDecimals(double step);

// Puts "'" between groups of three digits of the whole part of a number text, counted from the
// decimal point (or the end); a leading minus sign is not a digit.
std::string GroupThousands(std::string_view number);

}  // namespace kavrim
