// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kavrim::cli {

// The bash completion of kavrim-cli, made from the command table and the global options
// (kavrim-cli --bash-completion), so that it offers exactly the commands and options there are:
// commands, subcommands, each command's options, files for FILE values and profiles, and the
// serial devices a detector can be on for --serial.
std::string BashCompletionScript();

}  // namespace kavrim::cli
