// The terminal page's exchange: one raw command line as typed, and its answer, into the log.
#include "core/base/Log.h"
#include "core/engine/SensorModbusInterface.h"

namespace kavrim {

void SensorModbusInterface::RunTerminalExchange() {
    if (stopEvent_.IsSet()) {
        EndSequence(kLinkReady);
        return;
    }
    std::string command;
    {
        TCsLock lock(dataLock_);
        command.swap(terminalCommand_);
    }
    std::string answer;
    if (!master_.QueryRawLine(command, answer)) {
        // The log keeps the command with an empty answer, as the page shows it.
        LogInfo("terminal command got no answer");
    }
    std::size_t entries = 0;
    {
        TCsLock lock(dataLock_);
        terminalLog_.push_back({command, answer});
        entries = terminalLog_.size();
    }
    linkState_ = kLinkReady;
    OnSequenceEnded();
    OnTerminalExchangeEnded(static_cast<std::uint32_t>(entries));
}

}  // namespace kavrim
