#include <iostream>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/ExitCode.h"

int main(int argc, char** argv) {
    using namespace kavrim::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(args, IsCommandOwnOption);
    if (!parsed.commandLine) {
        PrintError(std::cerr, parsed.error);
        return kExitUsage;
    }
    const CommandLine& commandLine = *parsed.commandLine;
    if (commandLine.help || commandLine.words.empty()) {
        PrintUsage(commandLine.help ? std::cout : std::cerr);
        return commandLine.help ? kExitOk : kExitUsage;
    }
    std::size_t argsBegin = 0;
    const Command* command = FindCommand(commandLine.words, argsBegin);
    if (command == nullptr) {
        PrintError(std::cerr, "unknown command '" + commandLine.words.front() +
                                  "' (kavrim-cli --help lists the commands)");
        return kExitUsage;
    }
    CommandContext context{commandLine.link, std::cout, std::cerr};
    const std::vector<std::string> commandArgs(
        commandLine.words.begin() + static_cast<long>(argsBegin), commandLine.words.end());
    return command->run(context, commandArgs);
}
