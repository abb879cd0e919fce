// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/base/ManPage.h"

namespace kavrim::ui {

// kavrim-setup's own command line, parsed before the application object exists: --help and
// --version must answer where there is no display, and a mistyped option must not start the
// window program as if nothing had been said.
struct SetupCommandLine {
    enum class Action { kRun, kHelp, kVersion, kManPage, kUsageError };
    Action action = Action::kRun;
    bool reportShown = false;  // --report-shown
    std::string error;         // one line for kUsageError
};

SetupCommandLine ParseSetupCommandLine(const std::vector<std::string>& args);

void PrintSetupHelp(std::ostream& out);
// "usage: kavrim-setup [--help] [--version] [--report-shown]".
std::string SetupUsageLine();
// kavrim-setup(1) from the same option table (kavrim-setup --manpage).
ManPage SetupManPage();

// Whether Qt can have a window system here: a platform chosen by QT_QPA_PLATFORM, or an X or
// Wayland display named in the environment. Without one, creating the application aborts.
bool HasWindowSystem();

}  // namespace kavrim::ui
