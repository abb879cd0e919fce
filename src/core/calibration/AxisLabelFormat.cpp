// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/AxisLabelFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

constexpr char kGroupSeparator = '\'';
constexpr std::size_t kGroupSize = 3;

// The cast matters: std::isdigit is undefined for negative char values.
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Label values are sums of steps, so the one meant to be zero often comes out a hair below it;
// "-0.00" on an axis would only puzzle the reader.
std::string WithoutSignOfZero(std::string number) {
    if (!number.empty() && number.front() == '-' &&
        number.find_first_not_of("0.", 1) == std::string::npos) {
        number.erase(0, 1);
    }
    return number;
}

}  // namespace

int AxisLabelDecimals(double step) {
    int decimals = 3;
    if (step > 0.5) {
        decimals = 0;
    } else if (step > 0.05) {
        decimals = 1;
    } else if (step > 0.005) {
        decimals = 2;
    }
    // A step of 6 to 9 tenths (hundredths, thousandths) would be rounded away at those decimals,
    // and neighbouring lines would read the same value ("8.9", "8.9", "8.8"): as many decimals
    // as the step itself needs, up to three.
    for (int needed = 0; needed < 3; ++needed) {
        const double scaled = step * std::pow(10.0, needed);
        if (std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled)) {
            return std::max(decimals, needed);
        }
    }
    return 3;
}

std::string GroupThousands(std::string_view number) {
    const std::size_t digitsBegin = !number.empty() && number.front() == '-' ? 1 : 0;
    const std::size_t digitsEnd = std::min(number.find('.'), number.size());
    const std::string_view digits = number.substr(digitsBegin, digitsEnd - digitsBegin);
    // Text that is not a plain number, such as "nan", comes back unchanged.
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) {
        return std::string(number);
    }
    std::string grouped(number.substr(0, digitsBegin));
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: "18000" gets its separator at i = 2, with 3 left; i > 0
        // keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % kGroupSize == 0) {
            grouped += kGroupSeparator;
        }
        grouped += digits[i];
    }
    grouped += number.substr(digitsEnd);
    return grouped;
}

std::string FormatAxisLabel(double value, double step) {
    return GroupThousands(WithoutSignOfZero(FormatFixed(value, AxisLabelDecimals(step))));
}

}  // namespace kavrim
