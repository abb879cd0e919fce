// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kavrim::cli {

class CommandArgs;
struct CommandContext;

// An option of kavrim-cli or of one of its commands: a flag ("--json") or an option with a value
// ("--csv FILE").
struct OptionSpec {
    std::string_view name;
    std::string_view value;  // the value's name in the help; empty for a flag
    std::string_view help;
};

using CommandRun = int (*)(CommandContext& context, const CommandArgs& args);

// One command of kavrim-cli: everything its usage line, its help and its parsing need.
struct Command {
    std::vector<std::string_view> words;  // "journal", "events"
    // Its positional arguments in order; a last name ending in "..." takes one or more, names in
    // brackets ("[VALUE]") at the end may be left out.
    std::vector<std::string_view> arguments;
    std::vector<OptionSpec> options;
    std::string_view summary;  // one line in the command list
    std::string_view help;     // more lines for the command's own help; may be empty
    CommandRun run;
};

const std::vector<Command>& Commands();
// The options that stand before the command (link, trace, log, help).
const std::vector<OptionSpec>& GlobalOptions();

// The notes at the end of the help (channels, codes, numbers, passwords, exit status).
std::string_view UsageNotes();

// The command whose words start `words`; `argsBegin` is where its arguments start.
const Command* FindCommand(const std::vector<std::string>& words, std::size_t& argsBegin);
const OptionSpec* FindOption(const std::vector<OptionSpec>& options, std::string_view name);

// The commands whose words begin with `prefix` ("journal": events, measurements, clear), in
// the table's order; empty when no command does.
std::vector<const Command*> CommandsUnder(const std::vector<std::string>& prefix);
// "usage: kavrim-cli journal SUBCOMMAND ..." and one line per command of the group.
void PrintGroupHelp(std::ostream& out, const std::vector<std::string>& prefix);

// "device write PROFILE.ini [--serial N] ... [--json]".
std::string UsageLine(const Command& command);

// The whole help of kavrim-cli (--help), and the help of one command (COMMAND --help).
void PrintUsage(std::ostream& out);
void PrintCommandHelp(std::ostream& out, const Command& command);

// "kavrim-cli: error: <message>" on one line.
void PrintError(std::ostream& err, std::string_view message);

}  // namespace kavrim::cli
