// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <string>

namespace kavrim {

// The PC's local time of `when` as the logs write it: "2024.03.01 14:05:09".
std::string LocalTimeText(std::time_t when);

}  // namespace kavrim
