// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliManPage.h"

#include "cli/CommandTable.h"

namespace kavrim::cli {
namespace {

// Fills a ManPage from the global options and the command table, so that an entry added to either
// appears without a change here. OptionEntry serves the global options and also the options of a
// command, which CommandEntry nests as details under the command's usage line. Only the name, the
// description and the references are written out in CliManPage.
ManPage::Entry OptionEntry(const OptionSpec& option) {
    std::string term(option.name);
    if (!option.value.empty()) {
        term += ' ';
        term += option.value;
    }
    return {term, std::string(option.help), {}};
}

ManPage::Entry CommandEntry(const Command& command) {
    std::string text(command.summary);
    if (!command.help.empty()) {
        // The full stop is added here, so a summary that has a help text must not end with its
        // own.
        text += ". ";
        text += command.help;
    }
    ManPage::Entry entry{UsageLine(command), text, {}};
    for (const OptionSpec& option : command.options) {
        entry.details.push_back(OptionEntry(option));
    }
    return entry;
}

}  // namespace

ManPage CliManPage() {
    ManPage page;
    page.name = "kavrim-cli";
    page.summary = "talk to a Kavrim-TEK gas detector from a terminal or a script";
    page.synopsis = {"[OPTIONS] COMMAND [ARGUMENTS]"};
    page.description =
        "Identifies a Kavrim-TEK portable gas detector, reads and writes its parameters, reads, "
        "exports and clears its journals, watches its readings, reads, sets and calibrates its "
        "sensor modules and runs the calibration loop, over WiFi (Modbus TCP) or a serial port "
        "(a Bluetooth /dev/rfcommN, a USB adapter or a pseudo-terminal). The stand-in detector "
        "kavrim-sim(1) serves the same protocol.";
    ManPage::Section options{"Options", {}, {}, false};
    for (const OptionSpec& option : GlobalOptions()) {
        options.entries.push_back(OptionEntry(option));
    }
    ManPage::Section commands{"Commands", {}, {}, false};
    for (const Command& command : Commands()) {
        commands.entries.push_back(CommandEntry(command));
    }
    // The list copies both sections, so they must be filled by now; entries added to them later
    // would not reach the page.
    page.sections = {options,
                     commands,
                     {"Notes", {}, std::string(UsageNotes()), false},
                     {"See also", {}, "kavrim-setup(1), kavrim-sim(1)", false}};
    return page;
}

}  // namespace kavrim::cli
