// The terminal page's exchange: one raw command line as typed, and its answer, into the log.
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
    master_.QueryRawLine(command, answer);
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
