// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/AxisLabelFormat.h"

#include <algorithm>
#include <cctype>

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

constexpr char kGroupSeparator = '\'';
constexpr std::size_t kGroupSize = 3;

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
    if (step > 0.5) {
        return 0;
    }
    if (step > 0.05) {
        return 1;
    }
    if (step > 0.005) {
        return 2;
    }
    return 3;
}

std::string GroupThousands(std::string_view number) {
    const std::size_t digitsBegin = !number.empty() && number.front() == '-' ? 1 : 0;
    const std::size_t digitsEnd = std::min(number.find('.'), number.size());
    const std::string_view digits = number.substr(digitsBegin, digitsEnd - digitsBegin);
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) {
        return std::string(number);
    }
    std::string grouped(number.substr(0, digitsBegin));
    for (std::size_t i = 0; i < digits.size(); ++i) {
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
