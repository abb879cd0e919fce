// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kavrim {

// How every page prints a concentration, a limit or a threshold: three decimals below 1, two
// below 10, one below 100, none from 100 up (by absolute value), always with ".".
std::string FormatConcentration(double value);

}  // namespace kavrim
