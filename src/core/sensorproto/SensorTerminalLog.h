// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace kavrim {

// One terminal exchange: the command as sent (without CR LF) and the whole answer line, empty
// when no answer came. Texts are link bytes.
struct SensorTerminalLogRecord {
    std::string sent;
    std::string received;
};

// Oldest first, kept for the whole run until the terminal page empties it.
using SensorTerminalLog = std::vector<SensorTerminalLogRecord>;

}  // namespace kavrim
