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
// The sensor modules, behind the detector's pass-through.
int RunSensorRead(CommandContext& context, const std::vector<std::string>& args);
int RunSensorReread(CommandContext& context, const std::vector<std::string>& args);
int RunSensorGet(CommandContext& context, const std::vector<std::string>& args);
int RunSensorSet(CommandContext& context, const std::vector<std::string>& args);
int RunSensorCalibrate(CommandContext& context, const std::vector<std::string>& args);
int RunSensorWrite(CommandContext& context, const std::vector<std::string>& args);
int RunSensorLog(CommandContext& context, const std::vector<std::string>& args);
int RunSensorFactoryLoad(CommandContext& context, const std::vector<std::string>& args);
int RunSensorFactorySave(CommandContext& context, const std::vector<std::string>& args);
int RunLoop(CommandContext& context, const std::vector<std::string>& args);

}  // namespace kavrim::cli
