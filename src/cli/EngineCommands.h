#pragma once

#include "cli/CommandArgs.h"
#include "cli/CommandContext.h"

namespace kavrim::cli {

// Commands that drive the engine as the windows do.
int RunIdentify(CommandContext& context, const CommandArgs& args);
int RunDeviceRead(CommandContext& context, const CommandArgs& args);
int RunDeviceWrite(CommandContext& context, const CommandArgs& args);
int RunJournalEvents(CommandContext& context, const CommandArgs& args);
int RunJournalMeasurements(CommandContext& context, const CommandArgs& args);
int RunJournalClear(CommandContext& context, const CommandArgs& args);
int RunMonitor(CommandContext& context, const CommandArgs& args);

}  // namespace kavrim::cli
