// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/SimOptions.h"

#include <functional>
#include <limits>

#include "core/base/NumberText.h"
#include "sim/StateFile.h"

namespace kavrim::sim {
namespace {

// The limits are 64-bit like the value Number checks, so a number is compared with its range
// before a setter narrows it to the option's own type.
constexpr std::int64_t kMaxFaultCount = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kMaxSplitGapMs = 60'000;
constexpr std::int64_t kMaxBaud = 4'000'000;
constexpr std::int64_t kMaxTurnaroundMs = 10'000;

// One option: its name, the help text, and what it does with its value (null: a flag).
struct SimOption {
    const char* name;
    const char* valueName;  // null for a flag
    const char* help;
    // Returns an error text, empty when the value was taken.
    std::function<std::string(SimOptions&, const std::string&)> apply;
};

// Builds the apply function of a numeric option: both ends of the range are allowed, and `set`
// runs only for a value within it, so the setters can cast without checking again.
std::function<std::string(SimOptions&, const std::string&)> Number(
    std::int64_t min, std::int64_t max, const std::function<void(SimOptions&, std::int64_t)>& set) {
    // The capture by value copies `set` itself, although it is a reference parameter; the returned
    // function lives on in the option table long after the caller's temporary is gone.
    return [=](SimOptions& options, const std::string& text) -> std::string {
        const std::optional<std::int64_t> value = ParseInteger(text);
        if (!value || *value < min || *value > max) {
            return "must be a whole number " + std::to_string(min) + ".." + std::to_string(max);
        }
        set(options, *value);
        return {};
    };
}

// Makes the setter for one fault field, given as a pointer to the member. The cast checks nothing,
// so the range given to Number has to fit the field's type.
template <typename Field>
std::function<void(SimOptions&, std::int64_t)> Fault(Field FaultOptions::*field) {
    return [field](SimOptions& o, std::int64_t v) { o.faults.*field = static_cast<Field>(v); };
}

// Built on the first call and unchanged after that, so pointers to its entries stay valid. The
// parser, the help text and the manual page all read it, and the order here is the order in which
// they list the options.
const std::vector<SimOption>& SimOptionTable() {
    static const std::vector<SimOption> table = {
        {"--tcp-port", "N", "serve Modbus TCP and text lines on 127.0.0.1:N (default 5020; 0: any)",
         Number(0, 65535,
                [](SimOptions& o, std::int64_t v) { o.tcpPort = static_cast<std::uint16_t>(v); })},
        {"--no-tcp", nullptr, "do not serve TCP",
         [](SimOptions& o, const std::string&) {
             o.serveTcp = false;
             return std::string();
         }},
        {"--ipv6", nullptr, "serve TCP on [::1] instead of 127.0.0.1",
         [](SimOptions& o, const std::string&) {
             o.tcpIpv6 = true;
             return std::string();
         }},
        {"--pty", nullptr, "serve Modbus RTU and text lines on a new pseudo-terminal",
         [](SimOptions& o, const std::string&) {
             o.servePty = true;
             return std::string();
         }},
        {"--baud", "N",
         "pace the pseudo-terminal like a serial line at N baud, 10 bits a byte, each RTU frame "
         "3.5 characters after the last (default: unpaced)",
         Number(1, kMaxBaud,
                [](SimOptions& o, std::int64_t v) {
                    // The range starts at 1 because a baud of 0 means an unpaced line: a --baud
                    // that is accepted always turns pacing on.
                    o.ptyPace.baud = static_cast<std::uint32_t>(v);
                })},
        {"--turnaround", "MS", "with --baud: begin each answer MS ms after its request (default 0)",
         Number(0, kMaxTurnaroundMs,
                [](SimOptions& o, std::int64_t v) {
                    // Milliseconds become microseconds; the upper limit of 10,000 ms gives
                    // 10,000,000, which still fits 32 bits.
                    o.ptyPace.turnaroundUs = static_cast<std::uint32_t>(v * 1000);
                })},
        {"--state", "FILE", "load settings and registers from a JSON state file (below)",
         [](SimOptions& o, const std::string& v) {
             o.stateFile = v;
             return std::string();
         }},
        {"--trace", "FILE", "write one JSON line per request to FILE",
         [](SimOptions& o, const std::string& v) {
             o.traceFile = v;
             return std::string();
         }},
        {"--address", "N", "the detector's Modbus address, 1..247 (default 1; beats --state)",
         Number(1, 247,
                [](SimOptions& o, std::int64_t v) {
                    // Set only when the option is given, so that SimInstance::Open can tell "not
                    // given" from a chosen address and otherwise keep the one from the state file.
                    o.modbusAddress = static_cast<std::uint8_t>(v);
                })},
        {"--seed", "N", "the seed of keys, journals and readings, 0.. (default 1; beats --state)",
         Number(0, std::numeric_limits<std::int64_t>::max(),
                [](SimOptions& o, std::int64_t v) { o.seed = static_cast<std::uint64_t>(v); })},
        {"--drop-every", "N", "fault: every N-th request gets no answer",
         Number(0, kMaxFaultCount, Fault(&FaultOptions::dropEvery))},
        {"--corrupt-crc-every", "N", "fault: every N-th RTU answer has a wrong CRC",
         Number(0, kMaxFaultCount, Fault(&FaultOptions::corruptCrcEvery))},
        {"--split-answers", "MS", "fault: send every answer in two halves MS ms apart",
         Number(0, kMaxSplitGapMs, Fault(&FaultOptions::splitAnswersMs))},
        {"--busy-writes", "N", "fault: answer the first N writes with exception 5",
         Number(0, kMaxFaultCount, Fault(&FaultOptions::busyWrites))},
        {"--close-after", "N", "fault: close each TCP connection after N requests",
         Number(0, kMaxFaultCount, Fault(&FaultOptions::closeAfter))},
    };
    return table;
}

// Only the full name matches, abbreviations do not; null means that there is no such option.
const SimOption* FindSimOption(const std::string& name) {
    for (const SimOption& option : SimOptionTable()) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

ParsedOptions Failure(std::string error) {
    ParsedOptions parsed;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

// Reads the arguments from left to right and stops at the first error. An option given twice keeps
// its last value, since each apply overwrites the field.
ParsedOptions ParseSimOptions(std::span<const std::string> args) {
    SimOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns at once: later arguments are not looked at and the checks between options are
        // skipped, so "--no-tcp --help" shows the help. An error in an earlier argument has
        // already been returned by then.
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            ParsedOptions parsed;
            parsed.help = arg != "--version";
            parsed.version = arg == "--version";
            return parsed;
        }
        // Splits at the first '=' only, so "--state=a=b" gives the name "--state" and the value
        // "a=b". Without one, find returns npos and substr takes the whole argument as the name.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const SimOption* option = FindSimOption(name);
        if (option == nullptr) {
            return Failure("unknown option '" + arg + "' (kavrim-sim --help lists them)");
        }
        std::string value;
        if (option->valueName == nullptr) {
            if (equals != std::string::npos) {
                return Failure(name + " takes no value");
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The step forward keeps the loop from reading the value as an option. It is taken as
            // it stands, even with a leading dash, so "--tcp-port -5" fails on its range and not
            // as an unknown option.
            value = args[++i];
        } else {
            return Failure(name + " needs a value (" + option->valueName + ")");
        }
        // The apply function returns only the middle of the sentence; the name and the value are
        // put around it here. "--address 300" becomes "--address must be a whole number 1..247,
        // not '300'".
        if (const std::string error = option->apply(options, value); !error.empty()) {
            std::string message = name;
            message += " ";
            message += error;
            message += ", not '";
            message += value;
            message += "'";
            return Failure(message);
        }
    }
    // Checks between options wait until all arguments are read, so that the order in which they
    // are given does not matter.
    if (!options.serveTcp && !options.servePty) {
        return Failure("nothing to serve: --no-tcp needs --pty");
    }
    if (options.ptyPace.Paced() && !options.servePty) {
        return Failure("--baud paces the pseudo-terminal: it needs --pty");
    }
    // A turnaround of 0 passes without --baud, as it equals the default. A larger one needs --pty
    // too, because the check before this has already tied --baud to it.
    if (options.ptyPace.turnaroundUs > 0 && !options.ptyPace.Paced()) {
        return Failure("--turnaround needs --baud");
    }
    ParsedOptions parsed;
    parsed.options = options;
    return parsed;
}

ManPage SimManPage() {
    ManPage page;
    page.name = "kavrim-sim";
    page.summary = "a stand-in Kavrim-TEK gas detector";
    page.synopsis = {"[OPTIONS]"};
    page.description =
        "Serves the wire protocol of a Kavrim-TEK portable gas detector with its sensor modules: "
        "Modbus (functions 4, 6, 16) and text command lines on 127.0.0.1 TCP and, with --pty, "
        "Modbus RTU on a pseudo-terminal, with fault injection, so that kavrim-setup(1) and "
        "kavrim-cli(1) run and are tested without hardware. On start it prints \"tcp "
        "127.0.0.1:PORT\" (serving TCP), \"pty /dev/pts/N\" (with --pty) and \"ready\", one per "
        "line.";
    ManPage::Section options{"Options", {}, {}, false};
    for (const SimOption& option : SimOptionTable()) {
        options.entries.push_back(
            {std::string(option.name) +
                 (option.valueName != nullptr ? std::string(" ") + option.valueName : ""),
             option.help,
             {}});
    }
    // --help and --version are handled by the parser before it looks in the table, so they have to
    // be added by hand, here and in SimHelpText.
    options.entries.push_back({"--help", "print the options and the state file's format", {}});
    options.entries.push_back({"--version", "print the version", {}});
    page.sections = {
        options,
        {"Exit status",
         {},
         "0 when ended by SIGINT or SIGTERM, 1 a bad option, 2 the state file or the trace file "
         "cannot be used, 3 the port or the pseudo-terminal cannot be opened.",
         false},
        {"State file", {}, std::string(kStateFileHelp), true},
        {"See also", {}, "kavrim-cli(1), kavrim-setup(1)", false},
    };
    return page;
}

std::string SimHelpText() {
    std::string text =
        "Usage: kavrim-sim [options]\n"
        "A stand-in Kavrim-TEK detector: Modbus (functions 4, 6, 16) and text command lines\n"
        "on 127.0.0.1 TCP and, with --pty, on a pseudo-terminal.\n\nOptions:\n";
    for (const SimOption& option : SimOptionTable()) {
        std::string left = std::string("  ") + option.name;
        if (option.valueName != nullptr) {
            left += std::string(" ") + option.valueName;
        }
        // Pads the left column to 26 characters: "  --tcp-port N" has 14 and gets 12 spaces. A
        // left side of 26 or more still gets one space before its help text.
        left.resize(std::max<std::size_t>(left.size() + 1, 26), ' ');
        text += left + option.help + "\n";
    }
    // These two lines are spaced by hand to the same 26 characters and must follow if that width
    // changes.
    text += "  --help                  this text\n";
    text += "  --version               the version\n";
    text +=
        "\nOn start it prints \"tcp 127.0.0.1:PORT\" (serving TCP), \"pty /dev/pts/N\" (with "
        "--pty)\n"
        "and \"ready\", one per line. SIGINT or SIGTERM ends it with exit code 0.\n"
        "Exit codes: 1 bad option, 2 unusable state or trace file, 3 cannot serve.\n\n";
    // The state file's format comes last, which is where the "(below)" in the help of --state
    // points.
    text += kStateFileHelp;
    return text;
}

}  // namespace kavrim::sim
