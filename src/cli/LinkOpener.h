// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "core/sensorproto/ModbusAsciiMaster.h"

namespace kavrim::cli {

// Opens the master on the link the options name and makes sure it really reaches something:
// the TCP connector connects lazily, so a TCP link is connected here already. On failure
// `error` says why in one line.
bool OpenLink(const LinkOptions& options, ModbusAsciiMaster& master, std::string& error);

}  // namespace kavrim::cli
