// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensors/ConcentrationFormat.h"

#include <cmath>

#include "core/base/NumberText.h"

namespace kavrim {

std::string FormatConcentration(double value) {
    const double magnitude = std::fabs(value);
    int decimals = 0;
    if (magnitude < 1) {
        decimals = 3;
    } else if (magnitude < 10) {
        decimals = 2;
    } else if (magnitude < 100) {
        decimals = 1;
    }
    return FormatFixed(value, decimals);
}

}  // namespace kavrim
