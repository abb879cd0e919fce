// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/TerminalSequence.h"

#include "core/base/Log.h"

namespace kavrim {

void RunTerminalExchange(WorkerContext& context) {
    if (context.StopRequested()) {
        context.EndSequence(kLinkReady);
        return;
    }
    std::string command;
    context.Locked([&](EngineRecords& records) { command.swap(records.terminalCommand); });
    std::string answer;
    if (!context.Master().QueryRawLine(command, answer)) {
        // The log keeps the command with an empty answer, as the page shows it.
        LogInfo("terminal command got no answer");
    }
    const std::size_t entries = context.Locked([&](EngineRecords& records) {
        records.terminalLog.push_back({command, answer});
        return records.terminalLog.size();
    });
    context.SetLinkState(kLinkReady);
    context.Hooks().Notify(Hook::kSequenceEnded);
    context.Hooks().Notify(Hook::kTerminalExchangeEnded, static_cast<std::uint32_t>(entries));
}

}  // namespace kavrim
