// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>
#include <string>
#include <vector>

#include "cli/RunCommandLine.h"
#include "core/base/CoreDumps.h"

int main(int argc, char** argv) {
    kavrim::KeepSecretsOutOfCoreDumps();  // the passwords of the environment and the settings
    return kavrim::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                       std::cerr);
}
