// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/SetupCommandLine.h"

#include <cstdlib>
#include <ostream>
#include <string_view>

namespace kavrim::ui {
namespace {

// One row of the table that the parser, the usage line, the help and the manual page loop over, so
// a new row shows up in all of them.
struct SetupOption {
    std::string_view name;
    std::string_view help;
    SetupCommandLine::Action action;
};

// --report-shown carries kRun because it chooses no action; the parser recognises it by name and
// sets a flag. -h and --manpage are handled in the parser and have no row, so the help and the
// usage line do not list them.
constexpr SetupOption kOptions[] = {
    {"--help", "print this help and exit", SetupCommandLine::Action::kHelp},
    {"--version", "print the version and exit", SetupCommandLine::Action::kVersion},
    {"--report-shown", "print \"shown\" on stdout when the main window is shown (start-up timing)",
     SetupCommandLine::Action::kRun},
};

constexpr std::string_view kDescription =
    "The service tool for Kavrim-TEK portable gas detectors, with a Russian interface: connect "
    "a detector over Bluetooth (a serial port) or WiFi (TCP), read and write its parameters, "
    "watch its readings with graphs, read, export and clear its journals, configure and "
    "calibrate its sensor modules and talk to them from a terminal page.";

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

// Expects the arguments without the program name. Every argument up to the first bad one is
// checked even after an action is chosen: "--help --bogus" ends as kUsageError, while "--help
// --version" stays kHelp.
SetupCommandLine ParseSetupCommandLine(const std::vector<std::string>& args) {
    SetupCommandLine line;
    // Accepted only as the sole argument; beside another one it reaches the loop, matches no row
    // and is reported as an unknown option.
    if (args.size() == 1 && args[0] == "--manpage") {
        line.action = SetupCommandLine::Action::kManPage;
        return line;
    }
    for (const std::string& arg : args) {
        const SetupOption* found = nullptr;
        for (const SetupOption& option : kOptions) {
            if (arg == option.name || (arg == "-h" && option.name == "--help")) {
                found = &option;
            }
        }
        if (found == nullptr) {
            // Replaces an action that an earlier argument chose, and returns at once, so error
            // names the first bad argument only.
            line.action = SetupCommandLine::Action::kUsageError;
            line.error =
                (arg.starts_with("-") ? "unknown option '" : "unexpected argument '") + arg + "'";
            return line;
        }
        if (found->name == "--report-shown") {
            line.reportShown = true;
        } else if (line.action == SetupCommandLine::Action::kRun) {
            // The first action wins: once it is no longer kRun, later ones change nothing.
            line.action = found->action;
        }
    }
    return line;
}

std::string SetupUsageLine() {
    std::string line = "usage: kavrim-setup";
    for (const SetupOption& option : kOptions) {
        line += " [" + std::string(option.name) + "]";
    }
    return line;
}

void PrintSetupHelp(std::ostream& out) {
    out << SetupUsageLine() << "\n\n" << kDescription << "\n\noptions:\n";
    for (const SetupOption& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        // Pads the name so that the help texts start in one column: "  --report-shown" has 16
        // characters and gets 4 spaces. resize also cuts, so a name longer than 18 characters
        // would lose its end.
        left.resize(20, ' ');
        out << left << option.help << '\n';
    }
    out << "\nIts settings are in ~/.config/Kavrim/kavrim-setup.ini, its log in\n"
           "~/.local/state/Kavrim/kavrim-setup.log. kavrim-cli does the same from a terminal.\n";
}

ManPage SetupManPage() {
    ManPage page;
    page.name = "kavrim-setup";
    page.summary = "the service tool for Kavrim-TEK portable gas detectors";
    page.synopsis = {"[OPTIONS]"};
    page.description = std::string(kDescription);
    ManPage::Section options{"Options", {}, {}, false};
    for (const SetupOption& option : kOptions) {
        options.entries.push_back({std::string(option.name), std::string(option.help), {}});
    }
    page.sections = {
        options,
        {"Files",
         {{"~/.config/Kavrim/kavrim-setup.ini",
           "the settings ($XDG_CONFIG_HOME); [Connection] names the detector's link, which "
           "kavrim-cli(1) takes too",
           {}},
          {"~/.local/state/Kavrim/kavrim-setup.log", "the support log ($XDG_STATE_HOME)", {}},
          {"/usr/share/kavrim-setup/kavrim-defaults.ini", "the installed defaults", {}}},
         {},
         false},
        {"Exit status",
         {},
         "0 when the window was closed, 1 a usage error, 2 no display to open the window on.",
         false},
        {"See also", {}, "kavrim-cli(1), kavrim-sim(1)", false},
    };
    return page;
}

bool HasWindowSystem() {
    // Tells only that a display is named, not that it can be reached; main covers that case with
    // its message handler while QApplication is created.
    return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

}  // namespace kavrim::ui
