// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

#include "cli/CommandLine.h"
#include "core/modbus/LinkObserver.h"

namespace kavrim::cli {

// What a command runs with: the link options, its output streams and the link trace (null
// without --trace).
struct CommandContext {
    const LinkOptions& link;
    std::ostream& out;
    std::ostream& err;
    LinkObserver* trace = nullptr;
};

}  // namespace kavrim::cli
