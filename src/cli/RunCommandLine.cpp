// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunCommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>

#include "cli/CliCompletion.h"
#include "cli/CliHistory.h"
#include "cli/CliManPage.h"
#include "cli/CommandArgs.h"
#include "cli/CommandContext.h"
#include "cli/CommandTable.h"
#include "cli/DefaultLink.h"
#include "cli/ExitCode.h"
#include "cli/PasswordSource.h"
#include "core/base/DefaultsFile.h"
#include "core/base/LogSinks.h"
#include "core/base/Version.h"
#include "core/sensorproto/LinkTrace.h"

namespace kavrim::cli {
namespace {

// -v shows the link events on stderr for as long as the command runs.
class VerboseLog {
  public:
    // One -v gives kInfo, two or more give kDebug; without -v the log sink is left untouched.
    explicit VerboseLog(int verbosity) : on_(verbosity > 0) {
        if (on_) {
            SetLogSink(std::make_shared<StreamLogSink>(stderr, "kavrim-cli"),
                       verbosity > 1 ? LogLevel::kDebug : LogLevel::kInfo);
        }
    }
    ~VerboseLog() {
        // Clears the sink only if this object set it. It goes back to no sink at level kError, not
        // to a sink that was set earlier.
        if (on_) {
            SetLogSink(nullptr, LogLevel::kError);
        }
    }
    // A copy would clear the sink in its destructor while the first object still needs it.
    VerboseLog(const VerboseLog&) = delete;
    VerboseLog& operator=(const VerboseLog&) = delete;

  private:
    bool on_;
};

std::vector<std::string> Prefix(const std::vector<std::string>& words, std::size_t length) {
    return {words.begin(), words.begin() + static_cast<long>(std::min(length, words.size()))};
}

// An option after the command's words that the command itself has ("--serial" of device write)
// belongs to the command.
bool CommandOwns(const std::vector<std::string>& words, const std::string& option) {
    // FindCommand needs this output, but only the command matters here. While the words do not yet
    // name a command, no option is claimed for one.
    std::size_t argsBegin = 0;
    const Command* command = FindCommand(words, argsBegin);
    return command != nullptr && FindOption(command->options, option) != nullptr;
}

// How many of the words name a group of commands ("sensor factory": 2); 0 when they do not
// begin with one.
std::size_t GroupLength(const std::vector<std::string>& words) {
    std::size_t length = 0;
    // Tries ever longer prefixes until one has no commands under it: for "sensor factory bogus"
    // lengths 1 and 2 match and 3 does not, so the result is 2.
    for (std::size_t n = 1; n <= words.size(); ++n) {
        if (CommandsUnder(Prefix(words, n)).empty()) {
            break;
        }
        length = n;
    }
    return length;
}

// The words must not be empty, which the caller checks first. Each case ends in kExitUsage; they
// differ in how closely the message can point at the wrong word.
int UnknownCommand(const std::vector<std::string>& words, std::size_t groupLength,
                   std::ostream& err) {
    if (words.front().starts_with("-")) {
        PrintError(err, "unknown option '" + words.front() + "' (kavrim-cli --help lists them)");
        return kExitUsage;
    }
    // The words name a group and nothing more, so its subcommands are listed, on err because no
    // command could run.
    if (groupLength == words.size()) {
        PrintGroupHelp(err, words);
        return kExitUsage;
    }
    if (groupLength != 0) {
        std::string known;
        for (const Command* command : CommandsUnder(Prefix(words, groupLength))) {
            known += (known.empty() ? "" : ", ") + std::string(command->words[groupLength]);
        }
        std::string group;
        // The bound is inclusive to take in the first word that does not fit: a groupLength of 2
        // joins words 0 to 2. That index exists, because the case of equal lengths has already
        // returned.
        for (std::size_t i = 0; i <= groupLength; ++i) {
            group += (i == 0 ? "" : " ") + words[i];
        }
        PrintError(err, "unknown command '" + group + "' (" + words[0] + " has: " + known + ")");
        return kExitUsage;
    }
    PrintError(err,
               "unknown command '" + words.front() + "' (kavrim-cli --help lists the commands)");
    return kExitUsage;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The build makes the installed manual page and completion with these; they are in no help.
    if (args.size() == 1 && args[0] == "--manpage") {
        WriteManPage(out, CliManPage(), std::string(ProductVersionText()));
        return kExitOk;
    }
    if (args.size() == 1 && args[0] == "--bash-completion") {
        out << BashCompletionScript();
        return kExitOk;
    }
    // CommandOwns lets the parser tell an option of the command from a global one with the same
    // name.
    const ParsedCommandLine parsed = ParseCommandLine(args, CommandOwns);
    if (!parsed.commandLine) {
        PrintError(err, parsed.error);
        return kExitUsage;
    }
    const CommandLine& commandLine = *parsed.commandLine;
    if (commandLine.version) {
        out << "kavrim-cli " << ProductVersionText() << '\n';
        return kExitOk;
    }
    std::size_t argsBegin = 0;
    const Command* command = FindCommand(commandLine.words, argsBegin);
    // "journal" alone, or "sensor factory": the group's subcommands.
    const std::size_t groupLength = GroupLength(commandLine.words);
    // Help that was asked for goes to out with kExitOk, from the most specific match to the
    // general usage. Having no words at all, below, prints the same usage to err as an error.
    if (commandLine.help) {
        if (command != nullptr) {
            PrintCommandHelp(out, *command);
        } else if (groupLength != 0) {
            PrintGroupHelp(out, Prefix(commandLine.words, groupLength));
        } else {
            PrintUsage(out);
        }
        return kExitOk;
    }
    if (commandLine.words.empty()) {
        PrintUsage(err);
        return kExitUsage;
    }
    if (command == nullptr) {
        return UnknownCommand(commandLine.words, groupLength, err);
    }
    CommandArgs commandArgs;
    std::string error;
    // argsBegin was set by FindCommand and is used only now that the command is known to exist.
    const std::vector<std::string> rest(commandLine.words.begin() + static_cast<long>(argsBegin),
                                        commandLine.words.end());
    if (!commandArgs.Parse(*command, rest, error)) {
        PrintError(err, error);
        return kExitUsage;
    }
    // Owned here for the whole run, because the context below carries only a raw pointer to it.
    std::unique_ptr<LinkTrace> trace;
    if (!commandLine.traceFile.empty()) {
        trace = LinkTrace::Open(commandLine.traceFile);
        if (!trace) {
            PrintError(err, "cannot write the trace file '" + commandLine.traceFile +
                                "': " + std::strerror(errno));
            return kExitFileNotWritten;
        }
    }
    // This has to be a named object: a temporary would be destroyed at once and take the log sink
    // away before the command runs.
    const VerboseLog log(commandLine.verbosity);
    // A copy, since the parsed command line is const and ChooseDefaultLink takes the options to
    // complete them.
    LinkOptions link = commandLine.link;
    // The history commands read only the database: they need no link.
    if (command->words.front() != "ports" && command->words.front() != "history") {
        if (!ChooseDefaultLink(link, error)) {
            PrintError(err, error);
            return kExitUsage;
        }
        // These notes go to err, so that output meant for scripts, such as JSON, stays unmixed.
        if (commandLine.verbosity > 0) {
            const std::filesystem::path defaults = FindDefaultsFile();
            err << "kavrim-cli: " << DescribeLinkChoice(link) << '\n'
                << "kavrim-cli: "
                << (defaults.empty() ? MissingDefaultsNote() : "defaults file " + defaults.string())
                << '\n';
        }
    }
    CliHistory history(commandLine.historyFile, commandLine.noHistory, err);
    // The context refers to locals of this function, so a command must not keep it after run
    // returns.
    CommandContext context{link, out, err, trace.get(), &history};
    return command->run(context, commandArgs);
}

}  // namespace kavrim::cli
