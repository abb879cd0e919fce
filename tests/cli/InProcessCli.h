// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// kavrim-cli's command line run in the test's own process, with what it printed.

#include <sstream>
#include <string>
#include <vector>

#include "cli/RunCommandLine.h"

namespace kavrim::cli {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

inline CliRun RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunCommandLine(args, out, err);
    return {exitCode, out.str(), err.str()};
}

}  // namespace kavrim::cli
