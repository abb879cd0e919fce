#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"

namespace kavrim::cli {

struct CommandContext {
    const LinkOptions& link;
    std::ostream& out;
    std::ostream& err;
};

using CommandRun = int (*)(CommandContext& context, const std::vector<std::string>& args);

// One command of kavrim-cli: the words that name it, then its own arguments.
struct Command {
    std::vector<std::string_view> words;
    std::string_view arguments;
    std::string_view summary;
    CommandRun run;
};

const std::vector<Command>& Commands();

// Finds the command whose words start `words`; `argsBegin` is where its arguments start.
const Command* FindCommand(const std::vector<std::string>& words, std::size_t& argsBegin);

// The CommandOwnsOption of kavrim-cli: "--serial" after "device write" is its serial number.
bool IsCommandOwnOption(const std::vector<std::string>& words, const std::string& option);

void PrintUsage(std::ostream& out);

// "kavrim-cli: error: <message>" on one line.
void PrintError(std::ostream& err, std::string_view message);

}  // namespace kavrim::cli
