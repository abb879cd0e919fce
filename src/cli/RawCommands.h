#pragma once

#include <string>
#include <vector>

#include "cli/Command.h"

namespace kavrim::cli {

// modbus read ADDR COUNT: function 4, the words in 4-digit hex, eight to a line.
int RunModbusRead(CommandContext& context, const std::vector<std::string>& args);
// modbus write ADDR WORD...: function 16.
int RunModbusWrite(CommandContext& context, const std::vector<std::string>& args);
// send TEXT: one raw text exchange; prints the answer line.
int RunSend(CommandContext& context, const std::vector<std::string>& args);

}  // namespace kavrim::cli
