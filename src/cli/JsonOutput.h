// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kavrim::cli {

// What every --json of kavrim-cli prints follows one set of rules, so that a script reads the
// output of one command as it reads another's:
//   - times are ISO 8601 in the PC's local time with its offset ("2024-03-01T14:05:09+03:00");
//   - numbers are JSON numbers, never texts; a value that is not a number (NaN, infinity) or
//     that the detector did not give is null;
//   - the same thing has the same key in every command (the names below);
//   - one object is printed indented; a command that prints as it goes (monitor, loop) prints
//     JSON Lines: one compact object per line, flushed at once.
using Json = nlohmann::ordered_json;

namespace json_key {
inline constexpr const char* kTime = "time";
inline constexpr const char* kChannel = "channel";  // 1..7, as on the command line
inline constexpr const char* kSubstance = "substance";
inline constexpr const char* kValue = "value";
inline constexpr const char* kValues = "values";
inline constexpr const char* kUnit = "unit";
inline constexpr const char* kState = "state";
inline constexpr const char* kCode = "code";  // a module's parameter code, an event's code
inline constexpr const char* kAddress = "address";
inline constexpr const char* kRegisters = "registers";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kAnswer = "answer";
inline constexpr const char* kMessage = "message";
inline constexpr const char* kFaults = "faults";
inline constexpr const char* kPath = "path";
inline constexpr const char* kTarget = "target";
inline constexpr const char* kRecords = "records";
inline constexpr const char* kChannels = "channels";
}  // namespace json_key

// "2024-03-01T14:05:09+03:00"; the detector's time stamps are seconds since 1970 UTC too.
std::string IsoTime(std::time_t seconds);
Json TimeJson(std::time_t seconds);
// A date kept as the seconds of its midnight UTC (the verification date): "2024-09-16".
std::string IsoDate(std::time_t seconds);

// A number, or null when it is NaN or infinite.
Json NumberJson(double value);
// A value that a detector or a module gave as text ("12.5", "0x1F", "ERR"): a number when it is
// one, null when it is empty, else the text.
Json TextValueJson(const std::string& text);

// The help text that the commands with --json append, so that each says the same.
inline constexpr std::string_view kJsonHelp =
    "--json: times in ISO 8601 with the offset, numbers as numbers, null for a value that is\n"
    "missing or not a number; the same keys in every command (time, channel, substance,\n"
    "value, values, unit, state, code, address, registers, command, answer, message).";

// One object, indented, and a line end.
void PrintJson(std::ostream& out, const Json& json);
// One object on one line, flushed: a line of JSON Lines.
void PrintJsonLine(std::ostream& out, const Json& json);

}  // namespace kavrim::cli
