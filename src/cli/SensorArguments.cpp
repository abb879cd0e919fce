#include "cli/SensorArguments.h"

#include "cli/Command.h"
#include "cli/SensorSession.h"

namespace kavrim::cli {

std::string ModuleOfChannel(const SensorArguments& args) {
    return "the sensor module of channel " + args.channelText;
}

std::optional<SensorArguments> ParseSensorArguments(const std::vector<std::string>& args,
                                                    const CommandOptions::Accepted& accepted,
                                                    std::size_t minWords, std::size_t maxWords,
                                                    const std::string& usage, std::ostream& err) {
    SensorArguments parsed;
    std::vector<std::string> positional;
    std::string error;
    if (!parsed.options.Parse(args, accepted, error, &positional)) {
        PrintError(err, error + " (usage: " + usage + ")");
        return std::nullopt;
    }
    if (positional.empty() || positional.size() - 1 < minWords ||
        positional.size() - 1 > maxWords) {
        PrintError(err, "usage: " + usage);
        return std::nullopt;
    }
    const std::optional<std::int32_t> channel = ParseSensorChannel(positional.front(), err);
    if (!channel) {
        return std::nullopt;
    }
    parsed.channel = *channel;
    parsed.channelText = positional.front();
    parsed.words.assign(positional.begin() + 1, positional.end());
    return parsed;
}

}  // namespace kavrim::cli
