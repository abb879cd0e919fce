// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SensorArguments.h"

#include "cli/SensorSession.h"

namespace kavrim::cli {

// Splits a sensor command's positional words into the channel and the rest, and names the module
// in error lines by the typed text.
std::string ModuleOfChannel(const SensorArguments& args) {
    return "the sensor module of channel " + args.channelText;
}

std::optional<SensorArguments> ParseSensorArguments(const CommandArgs& args, std::ostream& err) {
    const std::vector<std::string>& positional = args.Positional();
    // front() relies on the command table having checked that a first word exists.
    const std::optional<std::int32_t> channel = ParseSensorChannel(positional.front(), err);
    if (!channel) {
        return std::nullopt;
    }
    SensorArguments parsed;
    parsed.channel = *channel;
    parsed.channelText = positional.front();
    parsed.words.assign(positional.begin() + 1, positional.end());
    parsed.options = args;
    return parsed;
}

}  // namespace kavrim::cli
