// SPDX-License-Identifier: GPL-3.0-or-later
// "ports": the serial devices a detector can be on, for --serial.
#include <ostream>

#include "cli/CommandArgs.h"
#include "cli/CommandContext.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/RawCommands.h"
#include "cli/SerialPorts.h"

namespace kavrim::cli {

// Lists the ports that FindSerialPorts returns, as one JSON array or as one text line each; a port
// without a target gets null in JSON and no arrow in text, and finding no ports is still kExitOk,
// with an empty array or no output.
int RunPorts(CommandContext& context, const CommandArgs& args) {
    const std::vector<SerialPort> ports = FindSerialPorts();
    if (args.Has("--json")) {
        Json list = Json::array();
        for (const SerialPort& port : ports) {
            list.push_back(
                {{json_key::kPath, port.path},
                 {json_key::kTarget, port.target.empty() ? Json(nullptr) : Json(port.target)}});
        }
        PrintJson(context.out, list);
        return kExitOk;
    }
    for (const SerialPort& port : ports) {
        context.out << port.path << (port.target.empty() ? "" : " -> " + port.target) << '\n';
    }
    return kExitOk;
}

}  // namespace kavrim::cli
