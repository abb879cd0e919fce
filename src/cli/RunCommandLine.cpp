// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunCommandLine.h"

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
#include "cli/ExitCode.h"
#include "core/base/LogSinks.h"
#include "core/base/Version.h"
#include "core/sensorproto/LinkTrace.h"

namespace kavrim::cli {
namespace {

// -v shows the link events on stderr for as long as the command runs.
class VerboseLog {
  public:
    explicit VerboseLog(int verbosity) : on_(verbosity > 0) {
        if (on_) {
            SetLogSink(std::make_shared<StreamLogSink>(stderr, "kavrim-cli"),
                       verbosity > 1 ? LogLevel::kDebug : LogLevel::kInfo);
        }
    }
    ~VerboseLog() {
        if (on_) {
            SetLogSink(nullptr, LogLevel::kError);
        }
    }
    VerboseLog(const VerboseLog&) = delete;
    VerboseLog& operator=(const VerboseLog&) = delete;

  private:
    bool on_;
};

// An option after the command's words that the command itself has ("--serial" of device write)
// belongs to the command.
bool CommandOwns(const std::vector<std::string>& words, const std::string& option) {
    std::size_t argsBegin = 0;
    const Command* command = FindCommand(words, argsBegin);
    return command != nullptr && FindOption(command->options, option) != nullptr;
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
    if (commandLine.help) {
        if (command != nullptr) {
            PrintCommandHelp(out, *command);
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
        PrintError(err, "unknown command '" + commandLine.words.front() +
                            "' (kavrim-cli --help lists the commands)");
        return kExitUsage;
    }
    CommandArgs commandArgs;
    std::string error;
    const std::vector<std::string> rest(commandLine.words.begin() + static_cast<long>(argsBegin),
                                        commandLine.words.end());
    if (!commandArgs.Parse(*command, rest, error)) {
        PrintError(err, error);
        return kExitUsage;
    }
    std::unique_ptr<LinkTrace> trace;
    if (!commandLine.traceFile.empty()) {
        trace = LinkTrace::Open(commandLine.traceFile);
        if (!trace) {
            PrintError(err, "cannot write the trace file '" + commandLine.traceFile +
                                "': " + std::strerror(errno));
            return kExitUsage;
        }
    }
    const VerboseLog log(commandLine.verbosity);
    CliHistory history(commandLine.historyFile, commandLine.noHistory, err);
    CommandContext context{commandLine.link, out, err, trace.get(), &history};
    return command->run(context, commandArgs);
}

}  // namespace kavrim::cli
