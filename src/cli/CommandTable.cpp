#include "cli/CommandTable.h"

#include <ostream>

#include "cli/EngineCommands.h"
#include "cli/RawCommands.h"

namespace kavrim::cli {
namespace {

// Where the summaries and option helps start in the help, so that they line up.
constexpr std::size_t kCommandColumn = 38;
constexpr std::size_t kOptionColumn = 38;

void PrintColumns(std::ostream& out, std::string left, std::string_view right, std::size_t column) {
    if (left.size() + 2 > column) {
        left += "  ";
    } else {
        left.resize(column, ' ');
    }
    out << left << right << '\n';
}

std::string OptionText(const OptionSpec& option) {
    std::string text(option.name);
    if (!option.value.empty()) {
        text += ' ';
        text += option.value;
    }
    return text;
}

void PrintOptions(std::ostream& out, const std::vector<OptionSpec>& options) {
    for (const OptionSpec& option : options) {
        PrintColumns(out, "  " + OptionText(option), option.help, kOptionColumn);
    }
}

std::string CommandName(const Command& command) {
    std::string name;
    for (const std::string_view word : command.words) {
        name += name.empty() ? "" : " ";
        name += word;
    }
    return name;
}

}  // namespace

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {{"modbus", "read"},
         {"ADDR", "COUNT"},
         {},
         "read COUNT (1..125) input registers (function 4)",
         "",
         RunModbusRead},
        {{"modbus", "write"},
         {"ADDR", "WORD..."},
         {},
         "write up to 123 registers (function 16)",
         "",
         RunModbusWrite},
        {{"send"},
         {"TEXT"},
         {},
         "send one text command line and print the answer line",
         "Quote a command that has spaces; the link adds CR LF itself.",
         RunSend},
        {{"identify"},
         {},
         {},
         "show the detector's address, firmware and serial number",
         "",
         RunIdentify},
        {{"device", "read"},
         {},
         {{"--json", "", "print one JSON object instead of \"key: value\" lines"},
          {"--show-secrets", "", "show the WiFi and MQTT passwords and the LoRaWAN keys"}},
         "read every detector parameter",
         "",
         RunDeviceRead},
        {{"device", "write"},
         {"PROFILE.ini"},
         {{"--serial", "N", "serial number 1..99999999 (left as it is without)"},
          {"--verification-date", "YYYY-MM-DD", "verification date (left as it is without)"},
          {"--set-clock", "", "set the detector's clock to this PC's time"},
          {"--clear-journals", "", "clear both journals after the parameters"},
          {"--json", "", "print one JSON object instead of the item lines"}},
         "write the profile's checked groups",
         "Serial number and verification date go with the profile's group WrDevCommons. Give\n"
         "the link options before the command: after \"device write\", --serial is the serial\n"
         "number. It prints one line per item: \"NAME: written\", \"failed\" or\n"
         "\"not attempted\".",
         RunDeviceWrite},
        {{"journal", "events"},
         {},
         {{"--csv", "FILE", "write the records to FILE (Windows-1251, \";\") instead"}},
         "read the event journal, newest first",
         "",
         RunJournalEvents},
        {{"journal", "measurements"},
         {},
         {{"--csv", "FILE", "write the records to FILE (Windows-1251, \";\") instead"},
          {"--thresholds-only", "", "only the records of threshold crossings"}},
         "read the measurement journal, newest first",
         "",
         RunJournalMeasurements},
        {{"journal", "clear"},
         {},
         {{"--events", "", "clear the event journal"},
          {"--measurements", "", "clear the measurement journal"}},
         "clear the chosen journals",
         "",
         RunJournalClear},
        {{"monitor"},
         {},
         {{"--count", "N", "stop after N polls (without: until Ctrl-C)"},
          {"--csv", "FILE", "also log every poll to FILE"}},
         "poll the readings once a second",
         "",
         RunMonitor},
    };
    return commands;
}

const std::vector<OptionSpec>& GlobalOptions() {
    static const std::vector<OptionSpec> options = {
        {"--tcp", "HOST[:PORT]", "the detector's address (Modbus TCP, port 502 by default)"},
        {"--serial", "DEVICE", "the serial device path"},
        {"--fast", "", "read each answer as soon as it arrives (same time-outs)"},
        {"--trace", "FILE", "write every frame and text line of the link to FILE"},
        {"-v, --verbose", "", "log link events to stderr (-vv: every attempt too)"},
        {"--version", "", "print the version and exit"},
        {"-h, --help", "", "this help; after a command, the command's own"},
    };
    return options;
}

const Command* FindCommand(const std::vector<std::string>& words, std::size_t& argsBegin) {
    for (const Command& command : Commands()) {
        if (words.size() < command.words.size()) {
            continue;
        }
        bool matches = true;
        for (std::size_t i = 0; i < command.words.size(); ++i) {
            matches = matches && words[i] == command.words[i];
        }
        if (matches) {
            argsBegin = command.words.size();
            return &command;
        }
    }
    return nullptr;
}

const OptionSpec* FindOption(const std::vector<OptionSpec>& options, std::string_view name) {
    for (const OptionSpec& option : options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

std::string UsageLine(const Command& command) {
    std::string line = CommandName(command);
    for (const std::string_view argument : command.arguments) {
        line += ' ';
        line += argument;
    }
    for (const OptionSpec& option : command.options) {
        line += " [" + OptionText(option) + "]";
    }
    return line;
}

void PrintUsage(std::ostream& out) {
    out << "usage: kavrim-cli [--tcp HOST[:PORT] | --serial DEVICE] [--fast] [--trace FILE] [-v]\n"
           "                  COMMAND [ARGUMENTS]\n"
           "\n"
           "Talks to a Kavrim-TEK gas detector over WiFi (Modbus TCP) or a serial port (a\n"
           "Bluetooth /dev/rfcommN, a USB adapter or a pseudo-terminal).\n"
           "\n"
           "options:\n";
    PrintOptions(out, GlobalOptions());
    out << "\ncommands:\n";
    for (const Command& command : Commands()) {
        // The options of a long usage line are in the command's own section below.
        std::string usage = UsageLine(command);
        if (usage.size() + 4 > kCommandColumn) {
            usage = CommandName(command);
            for (const std::string_view argument : command.arguments) {
                usage += ' ';
                usage += argument;
            }
            usage += " [options]";
        }
        PrintColumns(out, "  " + usage, command.summary, kCommandColumn);
    }
    for (const Command& command : Commands()) {
        if (command.help.empty() && command.options.empty()) {
            continue;
        }
        out << '\n' << CommandName(command) << ":\n";
        PrintOptions(out, command.options);
        if (!command.help.empty()) {
            out << command.help << '\n';
        }
    }
    out << "\n"
           "Numbers are decimal or 0x-prefixed hex. Passwords come from the environment\n"
           "(KAVRIM_DEVICE_PASSWORD, KAVRIM_CALIBRATION_PASSWORD, KAVRIM_MANUFACTURER_PASSWORD)\n"
           "or the installed defaults, never from the command line; the trace masks them.\n"
           "Exit status: 0 ok, 1 usage, 2 the link cannot be opened, 3 the exchange failed or\n"
           "the detector refused.\n";
}

void PrintCommandHelp(std::ostream& out, const Command& command) {
    out << "usage: kavrim-cli [LINK OPTIONS] " << UsageLine(command) << "\n\n"
        << command.summary << '\n';
    if (!command.options.empty()) {
        out << "\noptions:\n";
        PrintOptions(out, command.options);
    }
    if (!command.help.empty()) {
        out << '\n' << command.help << '\n';
    }
}

void PrintError(std::ostream& err, std::string_view message) {
    err << "kavrim-cli: error: " << message << '\n';
}

}  // namespace kavrim::cli
