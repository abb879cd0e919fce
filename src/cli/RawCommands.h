// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandArgs.h"
#include "cli/CommandContext.h"

namespace kavrim::cli {

// modbus read ADDR COUNT: function 4, the words in 4-digit hex, eight to a line.
int RunModbusRead(CommandContext& context, const CommandArgs& args);
// modbus write ADDR WORD...: function 16.
int RunModbusWrite(CommandContext& context, const CommandArgs& args);
// send TEXT: one raw text exchange; prints the answer line.
int RunSend(CommandContext& context, const CommandArgs& args);
// ports: the serial devices a detector can be on; needs no link.
int RunPorts(CommandContext& context, const CommandArgs& args);

}  // namespace kavrim::cli
