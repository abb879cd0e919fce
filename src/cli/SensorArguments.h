#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandOptions.h"

namespace kavrim::cli {

// The arguments of a sensor command: CHANNEL first, then the command's own words, and options.
struct SensorArguments {
    std::int32_t channel = 0;  // the engine's channel index: CHANNEL - 1
    std::string channelText;   // CHANNEL as typed
    std::vector<std::string> words;
    CommandOptions options;
};

// "the sensor module of channel 2", for error lines.
std::string ModuleOfChannel(const SensorArguments& args);

// Nothing, with the error line (usage appended), when an option is unknown, CHANNEL is not 1..7
// or the words after it are fewer than `minWords` or more than `maxWords`.
std::optional<SensorArguments> ParseSensorArguments(const std::vector<std::string>& args,
                                                    const CommandOptions::Accepted& accepted,
                                                    std::size_t minWords, std::size_t maxWords,
                                                    const std::string& usage, std::ostream& err);

}  // namespace kavrim::cli
