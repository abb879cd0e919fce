// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

#include "cli/CommandLine.h"
#include "core/modbus/LinkObserver.h"

namespace kavrim::cli {

class CliHistory;

// What a command runs with: the link options, its output streams, the link trace (null
// without --trace) and the service history.
struct CommandContext {
    const LinkOptions& link;
    std::ostream& out;
    std::ostream& err;
    LinkObserver* trace = nullptr;
    CliHistory* history = nullptr;  // the service history of this run
};

}  // namespace kavrim::cli
