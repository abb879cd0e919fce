// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kavrim::cli {

// The whole of kavrim-cli but for the process: parses the arguments (without the program name),
// sets up the log (-v) and the link trace (--trace), runs the command and returns the exit code.
// Tests call it in-process.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kavrim::cli
