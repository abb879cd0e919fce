#pragma once

#include <string>
#include <vector>

#include "cli/Command.h"

namespace kavrim::cli {

// Commands that drive the engine as the windows do.
int RunIdentify(CommandContext& context, const std::vector<std::string>& args);
int RunDeviceRead(CommandContext& context, const std::vector<std::string>& args);
int RunDeviceWrite(CommandContext& context, const std::vector<std::string>& args);
int RunJournalEvents(CommandContext& context, const std::vector<std::string>& args);
int RunJournalMeasurements(CommandContext& context, const std::vector<std::string>& args);
int RunJournalClear(CommandContext& context, const std::vector<std::string>& args);
int RunMonitor(CommandContext& context, const std::vector<std::string>& args);

}  // namespace kavrim::cli
