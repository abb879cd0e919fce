/*
 * Sends one typed line to the link and logs it with its answer, ending as ready whatever came
 * back.
 */
#include "core/engine/TerminalSequence.h"

namespace kavrim {

void RunTerminalExchange(WorkerContext& context) {
    if (context.StopRequested()) {
        context.EndSequence(kLinkReady);
        return;
    }
    std::string command;
    // The swap takes the command and leaves the stored one empty, so it is not sent twice.
    context.Locked([&](EngineRecords& records) { command.swap(records.terminalCommand); });
    std::string answer;
    context.Master().QueryRawLine(command, answer);
    const std::size_t entries = context.Locked([&](EngineRecords& records) {
        records.terminalLog.push_back({command, answer});
        return records.terminalLog.size();
    });
    context.SetLinkState(kLinkReady);
    context.Hooks().OnSequenceEnded();
    context.Hooks().OnTerminalExchangeEnded(static_cast<std::uint32_t>(entries));
}

}  // namespace kavrim
