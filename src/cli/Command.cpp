#include "cli/Command.h"

#include <ostream>

#include "cli/EngineCommands.h"
#include "cli/RawCommands.h"

namespace kavrim::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {{"modbus", "read"}, "ADDR COUNT", "read COUNT input registers (function 4)",
         RunModbusRead},
        {{"modbus", "write"}, "ADDR WORD...", "write registers (function 16)", RunModbusWrite},
        {{"send"}, "TEXT", "send one text command line and print the answer line", RunSend},
        {{"identify"}, "", "show the detector's address, firmware and serial number",
         RunIdentify},
        {{"device", "read"}, "[--json] [--show-secrets]", "read every detector parameter",
         RunDeviceRead},
        {{"journal", "events"}, "[--csv FILE]", "read the event journal, newest first",
         RunJournalEvents},
        {{"journal", "measurements"}, "[--csv FILE] [--thresholds-only]",
         "read the measurement journal, newest first", RunJournalMeasurements},
        {{"journal", "clear"}, "[--events] [--measurements]", "clear the chosen journals",
         RunJournalClear},
        {{"monitor"}, "[--count N] [--csv FILE]", "poll the readings once a second",
         RunMonitor},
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
