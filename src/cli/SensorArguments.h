// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandArgs.h"

namespace kavrim::cli {

// The arguments of a sensor command: CHANNEL first, then the command's own words, and options.
struct SensorArguments {
    std::int32_t channel = 0;  // the engine's channel index: CHANNEL - 1
    std::string channelText;   // CHANNEL as typed
    std::vector<std::string> words;
    CommandArgs options;
};

// "the sensor module of channel 2", for error lines.
std::string ModuleOfChannel(const SensorArguments& args);

// Nothing, with the error line, when CHANNEL is not 1..7; the command table has checked the
// options and the number of words already.
std::optional<SensorArguments> ParseSensorArguments(const CommandArgs& args, std::ostream& err);

}  // namespace kavrim::cli
