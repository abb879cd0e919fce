#include "cli/Command.h"

#include <ostream>

#include "cli/EngineCommands.h"
#include "cli/RawCommands.h"

namespace kavrim::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {{"modbus", "read"},
         "ADDR COUNT",
         "read COUNT input registers (function 4)",
         RunModbusRead},
        {{"modbus", "write"}, "ADDR WORD...", "write registers (function 16)", RunModbusWrite},
        {{"send"}, "TEXT", "send one text command line and print the answer line", RunSend},
        {{"identify"}, "", "show the detector's address, firmware and serial number", RunIdentify},
        {{"device", "read"},
         "[--json] [--show-secrets]",
         "read every detector parameter",
         RunDeviceRead},
        {{"device", "write"},
         "PROFILE.ini [options]",
         "write the profile's checked groups (options below)",
         RunDeviceWrite},
        {{"journal", "events"},
         "[--csv FILE]",
         "read the event journal, newest first",
         RunJournalEvents},
        {{"journal", "measurements"},
         "[--csv FILE] [--thresholds-only]",
         "read the measurement journal, newest first",
         RunJournalMeasurements},
        {{"journal", "clear"},
         "[--events] [--measurements]",
         "clear the chosen journals",
         RunJournalClear},
        {{"monitor"}, "[--count N] [--csv FILE]", "poll the readings once a second", RunMonitor},
    };
    return commands;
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

bool IsCommandOwnOption(const std::vector<std::string>& words, const std::string& option) {
    struct OwnOption {
        std::vector<std::string_view> command;
        std::string_view option;
    };
    static const std::vector<OwnOption> ownOptions = {{{"device", "write"}, "--serial"}};
    std::size_t argsBegin = 0;
    const Command* command = FindCommand(words, argsBegin);
    if (command == nullptr) {
        return false;
    }
    for (const OwnOption& own : ownOptions) {
        if (own.command == command->words && own.option == option) {
            return true;
        }
    }
    return false;
}

void PrintUsage(std::ostream& out) {
    out << "usage: kavrim-cli [--tcp HOST[:PORT] | --serial DEVICE] [--fast] COMMAND\n"
           "\n"
           "Talks to a Kavrim-TEK gas detector over WiFi (Modbus TCP, default port 502) or a\n"
           "serial port (a Bluetooth /dev/rfcommN, a USB adapter or a pseudo-terminal).\n"
           "\n"
           "options:\n"
           "  --tcp HOST[:PORT]  the detector's address\n"
           "  --serial DEVICE    the serial device path\n"
           "  --fast             read each answer as soon as it arrives (same time-outs)\n"
           "\n"
           "commands:\n";
    for (const Command& command : Commands()) {
        std::string line = "  ";
        for (const std::string_view word : command.words) {
            line += word;
            line += ' ';
        }
        line += command.arguments;
        if (line.size() < 32) {
            line.resize(32, ' ');
        } else {
            line += "  ";
        }
        out << line << command.summary << '\n';
    }
    out << "\n"
           "device write options:\n"
           "  --serial N                      serial number 1..99999999 (left as it is without)\n"
           "  --verification-date YYYY-MM-DD  verification date (left as it is without)\n"
           "  --set-clock                     set the detector's clock to this PC's time\n"
           "  --clear-journals                clear both journals after the parameters\n"
           "  --json                          print one JSON object instead of the item lines\n"
           "Serial number and verification date go with the profile's group WrDevCommons. Give\n"
           "the link options before the command: after \"device write\", --serial is the serial\n"
           "number. It prints one line per item: \"NAME: written\", \"failed\" or\n"
           "\"not attempted\".\n"
           "\n"
           "Numbers are decimal or 0x-prefixed hex. Passwords come from the environment\n"
           "(KAVRIM_DEVICE_PASSWORD, KAVRIM_CALIBRATION_PASSWORD, KAVRIM_MANUFACTURER_PASSWORD)\n"
           "or the installed defaults, never from the command line.\n"
           "Exit status: 0 ok, 1 usage, 2 the link cannot be opened, 3 the exchange failed or\n"
           "the detector refused.\n";
}

void PrintError(std::ostream& err, std::string_view message) {
    err << "kavrim-cli: error: " << message << '\n';
}

}  // namespace kavrim::cli
