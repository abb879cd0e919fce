// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandArgs.h"
#include "cli/CommandContext.h"

namespace kavrim::cli {

// Commands that drive the engine as the windows do.
int RunIdentify(CommandContext& context, const CommandArgs& args);
int RunDeviceRead(CommandContext& context, const CommandArgs& args);
// Options, profile and plan are checked first, and a problem there returns kExitUsage with no link
// opened. The detector is then read, because unchecked groups write back what was read, and the
// request is built on that state. The outcomes are printed even when the write fails or is
// interrupted. The result is kExitOk only if the operation completed and no item has the status
// kWriteFailed; an item that was not attempted does not count as a failure. The arguments must
// hold the profile path as first positional.
int RunDeviceWrite(CommandContext& context, const CommandArgs& args);
int RunJournalEvents(CommandContext& context, const CommandArgs& args);
int RunJournalMeasurements(CommandContext& context, const CommandArgs& args);
int RunJournalClear(CommandContext& context, const CommandArgs& args);
int RunMonitor(CommandContext& context, const CommandArgs& args);
// The sensor modules, behind the detector's pass-through.
int RunSensorRead(CommandContext& context, const CommandArgs& args);
int RunSensorReread(CommandContext& context, const CommandArgs& args);
int RunSensorGet(CommandContext& context, const CommandArgs& args);
int RunSensorSet(CommandContext& context, const CommandArgs& args);
int RunSensorCalibrate(CommandContext& context, const CommandArgs& args);
int RunSensorWrite(CommandContext& context, const CommandArgs& args);
int RunSensorLog(CommandContext& context, const CommandArgs& args);
int RunSensorFactoryLoad(CommandContext& context, const CommandArgs& args);
int RunSensorFactorySave(CommandContext& context, const CommandArgs& args);
int RunLoop(CommandContext& context, const CommandArgs& args);
// The service history, read from its file alone.
int RunHistoryDetectors(CommandContext& context, const CommandArgs& args);
int RunHistoryShow(CommandContext& context, const CommandArgs& args);
int RunHistoryCalibrations(CommandContext& context, const CommandArgs& args);
int RunHistoryJournal(CommandContext& context, const CommandArgs& args);
int RunHistoryExport(CommandContext& context, const CommandArgs& args);

}  // namespace kavrim::cli
