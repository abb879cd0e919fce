/*
 * Keeps one table of commands and answers questions from it: which row a list of words names,
 * whether an option belongs to that row, and what the help text lists. A row ties the words of a
 * name to its help strings and to the function that runs it, so a new row can be found and is
 * listed without further code. IsCommandOwnOption fits the callback of ParseCommandLine, which
 * asks while it is still collecting words, so lookups here must cope with half-typed names.
 * FindCommand hands back the row together with the index where its arguments start, which is what
 * a caller needs to run it.
 */
#include "cli/Command.h"

#include <ostream>

#include "cli/EngineCommands.h"
#include "cli/RawCommands.h"

namespace kavrim::cli {

// The table is built on the first call and lives until the program ends, so the pointers that
// FindCommand returns into it stay valid. It must stay unchanged after that for the same reason.
const std::vector<Command>& Commands() {
    // Row order is both the order of the help text and the order of the lookup. No name here is
    // the beginning of another one, so at most one row can match. A row named just "sensor" placed
    // above the others would match first and hide every longer "sensor ..." name.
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
        {{"sensor", "read"},
         "CHANNEL [--json]",
         "read the sensor module's parameters and the channel record",
         RunSensorRead},
        {{"sensor", "reread"},
         "CHANNEL [--json]",
         "read every value the module's type shows",
         RunSensorReread},
        {{"sensor", "get"}, "CHANNEL CODE", "read one parameter of the module", RunSensorGet},
        {{"sensor", "set"},
         "CHANNEL CODE VALUE...",
         "write one parameter; prints what the module answered",
         RunSensorSet},
        {{"sensor", "calibrate"},
         "CHANNEL C1|C2|R0|R02|BB [VALUE]",
         "calibrate a point, the temperature or the bridge",
         RunSensorCalibrate},
        {{"sensor", "write"},
         "CHANNEL PROFILE.ini [--json]",
         "write the profile's sensor and channel record",
         RunSensorWrite},
        {{"sensor", "log"}, "CHANNEL [--csv FILE]", "read the module's internal log", RunSensorLog},
        {{"sensor", "factory", "load"},
         "CHANNEL",
         "restore the module's factory settings",
         RunSensorFactoryLoad},
        {{"sensor", "factory", "save"},
         "CHANNEL",
         "save the module's settings as its factory settings",
         RunSensorFactorySave},
        {{"loop"},
         "CHANNEL [options]",
         "the calibration loop, one line per point (options below)",
         RunLoop},
    };
    return commands;
}

// Compares whole words, case included, and takes the first row that fits. For the words sensor,
// factory, load, 3 it returns the "sensor factory load" row and sets argsBegin to 3, the index of
// the channel. Words after the name are not looked at; checking them is left to the command.
const Command* FindCommand(const std::vector<std::string>& words, std::size_t& argsBegin) {
    for (const Command& command : Commands()) {
        // Skipping names longer than the input keeps words[i] below in range. It also means that
        // "device" alone matches nothing, and neither does an empty list.
        if (words.size() < command.words.size()) {
            continue;
        }
        bool matches = true;
        for (std::size_t i = 0; i < command.words.size(); ++i) {
            matches = matches && words[i] == command.words[i];
        }
        if (matches) {
            // The name starts at index 0, so its length is also the index of the first argument.
            // That index equals words.size() when the command was given no arguments.
            argsBegin = command.words.size();
            return &command;
        }
    }
    // argsBegin is left as the caller set it, so it means something only after a non-null result.
    return nullptr;
}

// The answer depends on the words collected before the option. After "device write PROFILE.ini",
// "--serial" belongs to the command; before "device write" is complete, the same text is still the
// global link option. This is why the link options have to come first on such a command line.
bool IsCommandOwnOption(const std::vector<std::string>& words, const std::string& option) {
    struct OwnOption {
        std::vector<std::string_view> command;
        std::string_view option;
    };
    // The words must spell the full name of a row in Commands(), because they are compared with
    // the whole name of the row found. An entry with a shortened name would never match.
    static const std::vector<OwnOption> ownOptions = {{{"device", "write"}, "--serial"}};
    std::size_t argsBegin = 0;
    const Command* command = FindCommand(words, argsBegin);
    // An unfinished or unknown name owns nothing, so the option keeps its global meaning.
    if (command == nullptr) {
        return false;
    }
    for (const OwnOption& own : ownOptions) {
        // Comparing the vectors compares the text of the words and their number, not the addresses
        // behind the views.
        if (own.command == command->words && own.option == option) {
            return true;
        }
    }
    return false;
}

// The command list comes from the table, but the option sections around it are fixed text. An
// option added to a command, or a changed default, must be edited here by hand to show up.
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
        // Summaries start at column 32 where the left part leaves room. "  send TEXT" is 11
        // characters long and gets 21 spaces; a left part of 32 or more is not cut but followed by
        // two spaces, so its summary starts further right.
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
           "sensor commands: CHANNEL is 1..7, the position among the channels of the detector's\n"
           "channel mask. CODE is a parameter code of the sensor modules (DT, DV, ST, TH, RP, PV,\n"
           "RH, PW, SH, DW, C1, C2, V1, V2, S1, S2, R0, BB, CA, UT, KS, LE, AV, RG, RL, BS, SB,\n"
           "IZ, RS, MD, FS, U0, KK, UL, WH, BR, DZ, DC, TG, A1, KT, T0, H0, MG, MP, PI, CP, LP;\n"
           "K for the five coefficients K0..K4; TH2, RH2, R02 for the two-value forms). An error\n"
           "answer prints \"fault <flags>\" and one line per fault message.\n"
           "\n"
           "loop options:\n"
           "  --values LIST         what each point holds, of dt,dv,dvc,st,th,rp,pv,rh,pw,sh,th2,\n"
           "                        rh2,dw,mrdf (default dt; dvc reads the converter without "
           "keeping it)\n"
           "  --period MS           cycle start to cycle start (default 500)\n"
           "  --cyclic              heat each cycle: --cycle MS (default 10000), --heat MS "
           "(default\n"
           "                        2000) of heating before the reads\n"
           "  --count N             stop after N points (default: until Ctrl-C)\n"
           "  --csv FILE            write each point to FILE in the loop log format\n"
           "  --calibrate C1=VALUE  calibrate C1 or C2 at the measuring moment of the first cycle\n"
           "                        (with --cyclic)\n"
           "\n"
           "Numbers are decimal or 0x-prefixed hex. Passwords come from the environment\n"
           "(KAVRIM_DEVICE_PASSWORD, KAVRIM_CALIBRATION_PASSWORD, KAVRIM_MANUFACTURER_PASSWORD)\n"
           "or the installed defaults, never from the command line.\n"
           "Exit status: 0 ok, 1 usage, 2 the link cannot be opened, 3 the exchange failed or\n"
           "the detector refused.\n";
}

// The line break is added here, so the message should come without one to stay on a single line.
void PrintError(std::ostream& err, std::string_view message) {
    err << "kavrim-cli: error: " << message << '\n';
}

}  // namespace kavrim::cli
