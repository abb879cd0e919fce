// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandTable.h"

#include <ostream>

#include "cli/CertificateCommand.h"
#include "cli/EngineCommands.h"
#include "cli/HistoryJson.h"
#include "cli/JsonOutput.h"
#include "cli/RawCommands.h"

namespace kavrim::cli {
namespace {

// Where the summaries and option helps start in the help, so that they line up.
constexpr std::size_t kCommandColumn = 38;
// Counted from the start of the line, so it includes the two-space indent that PrintOptions adds:
// an option text of up to 34 characters shares its line with the help, a longer one does not.
constexpr std::size_t kOptionColumn = 38;

// A left part too long for its column stands on a line of its own.
void PrintColumns(std::ostream& out, std::string left, std::string_view right, std::size_t column) {
    // The 2 reserves a gap of at least two spaces between the parts. With column 38 a left part of
    // 36 characters stays on the line (36 + 2 is not above 38), while one of 37 goes out alone.
    if (left.size() + 2 > column) {
        out << left << '\n';
        // Emptied so that the padding below fills the whole column and the right part still lines
        // up under the others.
        left.clear();
    }
    // resize() would cut a longer string, but here the left part is either empty or at least two
    // characters shorter than the column, so it can only grow.
    left.resize(column, ' ');
    out << left << right << '\n';
}

// Joins the name and the value's name with a space: "--csv FILE". A flag has an empty value and
// stays bare, without a trailing space: "--json". The option lists and UsageLine both go through
// here, so an option is spelled the same in each.
std::string OptionText(const OptionSpec& option) {
    std::string text(option.name);
    if (!option.value.empty()) {
        text += ' ';
        text += option.value;
    }
    return text;
}

// Keeps the order of the table and prints no heading. An empty list prints nothing, so a caller
// that wants a heading has to check for options first, as PrintCommandHelp does.
void PrintOptions(std::ostream& out, const std::vector<OptionSpec>& options) {
    for (const OptionSpec& option : options) {
        PrintColumns(out, "  " + OptionText(option), option.help, kOptionColumn);
    }
}

// Joins the command's words as the user types them: {"sensor", "factory", "load"} becomes "sensor
// factory load". Arguments and options are left to the callers, which append them to this name.
std::string CommandName(const Command& command) {
    std::string name;
    for (const std::string_view word : command.words) {
        // The name is empty only before the first word, so the separator goes between words and
        // the result has no leading space.
        name += name.empty() ? "" : " ";
        name += word;
    }
    return name;
}

}  // namespace

// One table, one row per command: long, but no logic to split.
// NOLINTNEXTLINE(readability-function-size)
const std::vector<Command>& Commands() {
    // Built on the first call and kept until the program ends. FindCommand and CommandsUnder hand
    // out pointers into this vector, so it must stay const and unchanged after that. Each row
    // follows the field order of Command: words, arguments, options, summary, help, run. The
    // fields are views, not copies, so their text has to outlive the table, as string literals do.
    // Row order is the order of the help. It also decides FindCommand's result: a row whose words
    // begin another row's words would have to stand after the longer one, or it would hide it.
    static const std::vector<Command> commands = {
        {{"modbus", "read"},
         {"ADDR", "COUNT"},
         {{"--json", "", "print one JSON object: address and registers as numbers"}},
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
         {{"--json", "", "print one JSON object: command and answer"}},
         "send one text command line and print the answer line",
         "Quote a command that has spaces; the link adds CR LF itself.",
         RunSend},
        {{"identify"},
         {},
         {{"--json", "", "print one JSON object instead of \"key: value\" lines"}},
         "show the detector's address, firmware and serial number",
         "",
         RunIdentify},
        {{"device", "read"},
         {},
         {{"--json", "", "print one JSON object instead of \"key: value\" lines"},
          {"--show-secrets", "", "show the WiFi and MQTT passwords and the LoRaWAN keys"},
          {"--save-profile", "FILE",
           "also save what was read as a profile for \"device write\" (mode 0600: it holds "
           "the passwords and keys)"}},
         "read every detector parameter",
         "",
         RunDeviceRead},
        {{"device", "write"},
         {"PROFILE.ini"},
         {{"--serial", "N", "serial number 1..99999999 (left as it is without)"},
          {"--verification-date", "YYYY-MM-DD", "verification date (left as it is without)"},
          {"--set-clock", "", "set the detector's clock to this PC's time"},
          {"--clear-journals", "", "clear both journals after the parameters"},
          {"--allow-defaults", "",
           "write a profile that lacks sections, with defaults for what it does not say"},
          {"--json", "", "print one JSON object instead of the item lines"}},
         "write the profile's checked groups",
         "Serial number and verification date go with the profile's group WrDevCommons. Give\n"
         "the link options before the command: after \"device write\", --serial is the serial\n"
         "number. It prints one line per item: \"NAME: written\", \"failed\" or\n"
         "\"not attempted\".",
         RunDeviceWrite},
        {{"journal", "events"},
         {},
         {{"--csv", "FILE", "write the records to FILE (Windows-1251, \";\") instead"},
          {"--json", "", "print the records as one JSON array: time, code, message"},
          {"--new", "", "only the records the service history does not hold yet"}},
         "read the event journal, newest first",
         "",
         RunJournalEvents},
        {{"journal", "measurements"},
         {},
         {{"--csv", "FILE", "write the records to FILE (Windows-1251, \";\") instead"},
          {"--thresholds-only", "", "only the records of threshold crossings"},
          {"--json", "", "print the records as one JSON array: time, channels, position"},
          {"--new", "", "only the records the service history does not hold yet"}},
         "read the measurement journal, newest first",
         "",
         RunJournalMeasurements},
        {{"journal", "clear"},
         {},
         {{"--events", "", "clear the event journal"},
          {"--measurements", "", "clear the measurement journal"}},
         "clear the chosen journals",
         "With the service history on, the records of the chosen journals that the history\n"
         "does not hold yet are read into it first (only those); when that fails, nothing is\n"
         "cleared. --no-history clears without reading.",
         RunJournalClear},
        {{"history", "certificate"},
         {"SERIAL"},
         {{"--date", "YYYY-MM-DD", "the calibrations of that day (without: the latest day)"},
          {"--json", "", "print one JSON object instead of \"key: value\" lines"}},
         "the calibration certificate's content of a detector, from the service history",
         "Every calibration of the detector on that day, by channel, with the reference value,\n"
         "the sensor's concentration before (as found) and after (as left) and the result; the\n"
         "next calibration is due the day plus [History] CalibrationIntervalDays (180). JSON "
         "keys:\n"
         "tool, tool_version, detector_serial, firmware, verification_date, date, passed,\n"
         "technicians, calibration_interval_days, next_calibration_due, channels (channel,\n"
         "substance, range, unit, sensor_type, sensor_serial, passed, points: point, value,\n"
         "as_found, as_left, result, failure, time, technician). No link is opened.",
         RunHistoryCertificate},
        {{"monitor"},
         {},
         {{"--count", "N", "stop after N polls (without: until Ctrl-C)"},
          {"--csv", "FILE", "also log every poll to FILE"},
          {"--json", "", "print each poll as one line of JSON (JSON Lines)"}},
         "poll the readings once a second",
         "",
         RunMonitor},
        {{"history", "detectors"},
         {},
         {{"--json", "", "print one JSON array"}},
         "the detectors of the service history: firmware, last seen, verification due",
         kHistoryJsonHelp,
         RunHistoryDetectors},
        {{"history", "show"},
         {"SERIAL"},
         {{"--json", "", "print one JSON object"}},
         "a detector's card: identity, parameters, sensors, calibrations, journals",
         kHistoryJsonHelp,
         RunHistoryShow},
        {{"history", "calibrations"},
         {"[SERIAL]"},
         {{"--due", "DAYS", "the sensors whose calibration is due within DAYS days, or overdue"},
          {"--json", "", "print one JSON array"}},
         "the calibrations, newest first",
         kHistoryJsonHelp,
         RunHistoryCalibrations},
        {{"history", "journal"},
         {"SERIAL"},
         {{"--measurements", "", "the measurement journal instead of the events"},
          {"--csv", "FILE", "write the records to FILE as journal events/measurements do"},
          {"--json", "", "print one JSON array"}},
         "a detector's archived journal, newest first",
         kHistoryJsonHelp,
         RunHistoryJournal},
        {{"history", "export"},
         {"FILE.json"},
         {},
         "everything the service history holds, as one JSON document",
         kHistoryJsonHelp,
         RunHistoryExport},
        {{"sensor", "read"},
         {"CHANNEL"},
         {{"--json", "", "print one JSON object instead of \"name: text\" lines"},
          {"--save-profile", "FILE",
           "also save what was read as a profile for \"sensor write\" (mode 0600, as every "
           "profile)"}},
         "read the sensor module's parameters and the channel record",
         "",
         RunSensorRead},
        {{"sensor", "reread"},
         {"CHANNEL"},
         {{"--json", "", "print one JSON object instead of \"name: text\" lines"}},
         "read the type and every value that the module's type shows",
         "",
         RunSensorReread},
        {{"sensor", "get"},
         {"CHANNEL", "CODE"},
         {{"--json", "", "print one JSON object: channel, code, values"}},
         "read one parameter of the module",
         "Prints the values comma separated; an error answer prints \"fault <flags>\" and one\n"
         "line per fault message.",
         RunSensorGet},
        {{"sensor", "set"},
         {"CHANNEL", "CODE", "VALUE..."},
         {{"--json", "", "print what the module answered as one JSON object"}},
         "write one parameter; prints what the module answered",
         "",
         RunSensorSet},
        {{"sensor", "calibrate"},
         {"CHANNEL", "C1|C2|R0|R02|BB", "[VALUE]"},
         {{"--json", "", "print what the module answered as one JSON object"},
          {"--as-found", "", "read the detector, and the concentration before and after"}},
         "calibrate a point, the temperature or the bridge",
         "C1 and C2 take the concentration, R0 and R02 the temperature; BB takes no VALUE.\n"
         "The service history records the calibration under the detector's serial number,\n"
         "which only --as-found reads: without it a calibration of an unknown detector is\n"
         "not recorded.",
         RunSensorCalibrate},
        {{"sensor", "write"},
         {"CHANNEL", "PROFILE.ini"},
         {{"--allow-defaults", "",
           "write a profile that lacks sections, with defaults for what it does not say"},
          {"--json", "", "print one JSON object instead of the item lines"}},
         "write the profile's sensor and channel record",
         "",
         RunSensorWrite},
        {{"sensor", "log"},
         {"CHANNEL"},
         {{"--csv", "FILE", "also write the records to FILE in the internal-log format"},
          {"--json", "", "print the records as one JSON object: names and records"}},
         "read the module's internal log",
         "",
         RunSensorLog},
        {{"sensor", "factory", "load"},
         {"CHANNEL"},
         {},
         "restore the module's factory settings",
         "",
         RunSensorFactoryLoad},
        {{"sensor", "factory", "save"},
         {"CHANNEL"},
         {},
         "save the module's settings as its factory settings",
         "",
         RunSensorFactorySave},
        {{"loop"},
         {"CHANNEL"},
         {{"--values", "LIST", "the values of each point (default dt; see below)"},
          {"--period", "MS", "cycle start to cycle start (default 500)"},
          {"--cyclic", "", "heat each cycle (--cycle, --heat)"},
          {"--cycle", "MS", "the heating cycle (default 10000)"},
          {"--heat", "MS", "heating before the reads (default 2000)"},
          {"--count", "N", "stop after N points (without: until Ctrl-C)"},
          {"--csv", "FILE", "write each point to FILE in the loop log format"},
          {"--calibrate", "C1=VALUE|C2=VALUE", "calibrate at the first measuring moment"},
          {"--json", "", "print each point as one line of JSON (JSON Lines)"}},
         "the calibration loop, one line per point",
         "LIST names the values comma separated: dt (concentration), dvc (reads the converter\n"
         "without keeping it), mrdf (the module's values), and the additional values by the\n"
         "families the calibration page offers them to: Elchem and Oksik dv,st; TcatBrdg dv;\n"
         "Semi th,rp,pv,rh,pw,st,sh; TcatPWR th2,rh2,dw (any of them is read of any module).\n"
         "--cyclic needs a module with a heater (SemiCycl, Semi, TcatBrdg, TcatPWR, CondTerm,\n"
         "CondConv, or of a type without a name) and, as on the page, adds the converter read\n"
         "of the types whose converter counts between heating cycles. --calibrate needs\n"
         "--cyclic: the calibration is sent once, after the heating of the first cycle, before\n"
         "its reads.",
         RunLoop},
        {{"ports"},
         {},
         {{"--json", "", "print one JSON array: path, and target for a by-id name"}},
         "list the serial devices a detector can be on",
         "Bluetooth ports (/dev/rfcomm*), USB adapters (/dev/ttyUSB*, /dev/ttyACM*), the names\n"
         "of /dev/serial/by-id with the device each points to, and the built-in ports\n"
         "(/dev/ttyS*) that are real. --serial takes a path or a short name (ttyUSB0, rfcomm0).",
         RunPorts},
    };
    return commands;
}

// One literal that brings its own final newline, unlike the help texts of the rows above, to which
// the printing functions add one. The order given here for finding a link, KAVRIM_LINK before the
// [Connection] settings, is the one ChooseDefaultLink follows, so a change to either needs the
// other.
std::string_view UsageNotes() {
    return "sensor commands and loop: CHANNEL is 1..7, the position among the channels of the\n"
           "detector's channel mask. CODE is a parameter code of the sensor modules (DT, DV, ST,\n"
           "TH, RP, PV, RH, PW, SH, DW, C1, C2, V1, V2, S1, S2, R0, BB, CA, UT, KS, LE, AV, RG,\n"
           "RL, BS, SB, IZ, RS, MD, FS, U0, KK, UL, WH, BR, DZ, DC, TG, A1, KT, T0, H0, MG, MP,\n"
           "PI, CP, LP; K for the five coefficients K0..K4; TH2, RH2, R02 for the two-value\n"
           "forms).\n"
           "\n"
           "Numbers are decimal or 0x-prefixed hex. Passwords come from the environment\n"
           "(KAVRIM_DEVICE_PASSWORD, KAVRIM_CALIBRATION_PASSWORD, KAVRIM_MANUFACTURER_PASSWORD),\n"
           "else from those kavrim-setup stores, else the installed defaults; never from the\n"
           "command line, and the trace masks them.\n"
           "Without --tcp or --serial the link is KAVRIM_LINK (tcp:HOST[:PORT] or serial:DEVICE),\n"
           "else the one kavrim-setup uses ([Connection] of ~/.config/Kavrim/kavrim-setup.ini);\n"
           "-v says which.\n"
           "\n"
           "--json: times in ISO 8601 with the offset, numbers as numbers, null for a value that\n"
           "is missing or not a number; the same keys in every command (time, channel,\n"
           "substance, value, values, unit, state, code, address, registers, command, answer,\n"
           "message). monitor and loop print one object per line (JSON Lines).\n"
           "\n"
           "Exit status: 0 done (also monitor and loop ended by Ctrl-C or SIGTERM), 1 usage,\n"
           "2 the link cannot be opened, 3 the exchange failed or the detector refused, 4 a file\n"
           "cannot be written, 130 interrupted before it was done.\n";
}

// Same lifetime as the command table: built once, then shared by reference. An entry such as "-v,
// --verbose" holds both spellings in a single name, which PrintOptions shows as it stands.
// FindOption compares whole names, so neither "-v" nor "--verbose" alone is equal to that entry.
const std::vector<OptionSpec>& GlobalOptions() {
    static const std::vector<OptionSpec> options = {
        {"--tcp", "HOST[:PORT]",
         "the detector's address (Modbus TCP, port 502 by default; IPv6 as [::1]:5020)"},
        {"--serial", "DEVICE", "the serial device: a path or a name under /dev (ttyUSB0)"},
        {"--fast", "", "read each answer as soon as it arrives (same time-outs)"},
        {"--trace", "FILE", "write every frame and text line of the link to FILE"},
        {"--history", "FILE",
         "the service history database (default ~/.local/share/Kavrim/history.sqlite)"},
        {"--no-history", "", "record nothing in the service history"},
        {"-v, --verbose", "", "log link events to stderr (-vv: every attempt too)"},
        {"--version", "", "print the version and exit"},
        {"-h, --help", "", "this help; after a command, the command's own"},
    };
    return options;
}

// Compares the rows from the top and takes the first whose words all equal the start of the input;
// what follows them is left for the command's arguments. {"sensor", "factory", "load", "3"} gives
// the "sensor factory load" row and argsBegin 3. Without a match the result is nullptr and
// argsBegin keeps the caller's value, so test the pointer before using the index.
const Command* FindCommand(const std::vector<std::string>& words, std::size_t& argsBegin) {
    for (const Command& command : Commands()) {
        // Keeps words[i] below within range. It also means that a bare group name such as
        // "journal" matches no row here; CommandsUnder is what recognises a group.
        if (words.size() < command.words.size()) {
            continue;
        }
        bool matches = true;
        for (std::size_t i = 0; i < command.words.size(); ++i) {
            // Once false, the flag stays false, and && then skips the remaining comparisons. The
            // words must be equal in full and in case, so "sensor re" selects neither "sensor
            // read" nor "sensor reread".
            matches = matches && words[i] == command.words[i];
        }
        if (matches) {
            // The command's words take the indexes from 0, so their count is also the index of the
            // first argument. It may equal words.size() when no argument was given.
            argsBegin = command.words.size();
            return &command;
        }
    }
    return nullptr;
}

// Exact comparison of the whole name, dashes included: "--csv" is found, "--csv=FILE" is not. The
// pointer refers into the vector passed in and is valid only as long as that vector is, so don't
// pass a temporary and keep the result. An empty `value` in the entry found marks a flag.
const OptionSpec* FindOption(const std::vector<OptionSpec>& options, std::string_view name) {
    for (const OptionSpec& option : options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Finds the rows that go on beyond the prefix, not a row equal to it: {"sensor", "factory"} gives
// load and save, {"journal", "events"} gives nothing because that is already a whole command. A
// caller can therefore tell a group from a command by whether the result is empty.
std::vector<const Command*> CommandsUnder(const std::vector<std::string>& prefix) {
    std::vector<const Command*> found;
    for (const Command& command : Commands()) {
        // Two cases are settled before the loop. An empty prefix would pass it without one
        // comparison and so select the whole table; a row no longer than the prefix has no
        // subcommand to offer, and ruling it out also keeps command.words[i] in range.
        bool under = !prefix.empty() && command.words.size() > prefix.size();
        // `under` is part of the condition, so the loop ends at the first word that differs.
        for (std::size_t i = 0; under && i < prefix.size(); ++i) {
            under = command.words[i] == prefix[i];
        }
        if (under) {
            // Points at the row in the static table, not at a copy, so the returned vector may be
            // copied or kept freely.
            found.push_back(&command);
        }
    }
    return found;
}

// Expects a prefix for which CommandsUnder finds something. That is not checked here: for another
// prefix the usage line and the "subcommands:" heading would still be printed, with no rows
// between them and the closing line.
void PrintGroupHelp(std::ostream& out, const std::vector<std::string>& prefix) {
    std::string group;
    for (const std::string& word : prefix) {
        // The parentheses are needed because + binds tighter than ?:. Without them the empty case
        // would append just "", the group would stay empty, and all its words would be lost.
        group += (group.empty() ? "" : " ") + word;
    }
    out << "usage: kavrim-cli [LINK OPTIONS] " << group << " SUBCOMMAND [ARGUMENTS]\n\n"
        << "subcommands:\n";
    for (const Command* command : CommandsUnder(prefix)) {
        // The usage is not shortened here as it is in PrintUsage, so the options are visible in
        // the group's list. "history detectors [--json]" is 28 characters with the indent and
        // shares its line with the summary; "journal events [--csv FILE] [--json] [--new]" is 46
        // and pushes the summary to the next line.
        std::string usage = UsageLine(*command);
        PrintColumns(out, "  " + usage, command->summary, kCommandColumn);
    }
    out << "\nkavrim-cli " << group << " SUBCOMMAND --help shows one of them.\n";
    // Most rows of this group carry this same text as their own help, so it is printed once below
    // the list. The test is on the joined prefix, so it holds for the group's single word alone.
    if (group == "history") {
        out << '\n' << kHistoryJsonHelp << '\n';
    }
}

// Builds name, arguments and options in table order, without indent, "usage:" or newline, which
// the callers add. Arguments are copied as the table spells them, so an optional one brings its
// own brackets, whereas options get theirs here: "history calibrations [SERIAL] [--due DAYS]
// [--json]".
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

// Goes through the command table twice: first for the list with one summary per command, then for
// the sections with options and longer help. A new row in the table therefore shows up in both
// without a change here.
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
        // The same limit as in PrintColumns: 4 is the two-space indent plus the two-space gap, so
        // a usage of up to 34 characters is kept whole. "modbus read ADDR COUNT [--json]" has 31
        // and stays; "sensor read CHANNEL [--json] [--save-profile FILE]" becomes "sensor read
        // CHANNEL [options]". If the indent or the gap changes, this number has to follow.
        if (usage.size() + 4 > kCommandColumn) {
            usage = CommandName(command);
            for (const std::string_view argument : command.arguments) {
                usage += ' ';
                usage += argument;
            }
            // A command without options gets no marker, since there would be no options in its
            // section to look up.
            usage += command.options.empty() ? "" : " [options]";
        }
        // Even the shortened form can be too wide, as with "sensor calibrate" and its list of
        // points; PrintColumns then puts the summary on the next line.
        PrintColumns(out, "  " + usage, command.summary, kCommandColumn);
    }
    for (const Command& command : Commands()) {
        // For such a command, "modbus write" for one, the list above has already said everything,
        // and a section would be a bare heading.
        if (command.help.empty() && command.options.empty()) {
            continue;
        }
        out << '\n' << CommandName(command) << ":\n";
        PrintOptions(out, command.options);
        // Having passed the test above, a command may still have options but no help, like
        // "identify"; writing the empty text would leave a stray blank line.
        if (!command.help.empty()) {
            out << command.help << '\n';
        }
    }
    out << '\n' << UsageNotes();
}

// Shows the full usage line, however long, because this is where the user looks for the details.
// Each optional block writes its own leading newline, so a block that is left out leaves no double
// gap.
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
    // Decided by the command's option table, so a row that gains or loses "--json" gains or loses
    // this text with it.
    if (FindOption(command.options, "--json") != nullptr) {
        out << '\n' << kJsonHelp << '\n';
    }
}

// Adds the final newline itself, so the message should come without one. The stream is the
// caller's choice; commands pass the error stream of their context, which keeps messages out of
// the output that --json prints.
void PrintError(std::ostream& err, std::string_view message) {
    err << "kavrim-cli: error: " << message << '\n';
}

}  // namespace kavrim::cli
