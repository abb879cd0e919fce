// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kavrim::cli {

struct LinkOptions {
    enum class Kind { kNone, kTcp, kSerial };
    Kind kind = Kind::kNone;
    std::string host;  // --tcp HOST[:PORT]; an IPv6 address without its brackets
    std::uint16_t port = 502;
    std::string device;  // --serial DEVICE, as a path
    bool fast = false;   // --fast: read answers as soon as they arrive
    std::string origin;  // where the link came from, for -v: "--tcp", "KAVRIM_LINK", ...
};

// "HOST", "HOST:PORT", "[IPV6]", "[IPV6]:PORT" or a bare IPV6 address; false when it is none.
bool ParseHostPort(const std::string& text, LinkOptions& link);

// A serial device as the user may name it: a path, or a name under /dev ("ttyUSB0",
// "rfcomm0", "pts/3").
std::string SerialDevicePath(const std::string& name);

// The link written as KAVRIM_LINK takes it: "tcp:HOST[:PORT]" or "serial:DEVICE".
bool ParseLinkText(const std::string& text, LinkOptions& link);

struct CommandLine {
    LinkOptions link;
    bool help = false;
    bool version = false;
    int verbosity = 0;               // -v once: link events; twice: every attempt
    std::string traceFile;           // --trace FILE
    std::string historyFile;         // --history FILE: the service history's database
    bool noHistory = false;          // --no-history: nothing is recorded
    std::vector<std::string> words;  // the command and its own arguments and options
};

struct ParsedCommandLine {
    std::optional<CommandLine> commandLine;
    std::string error;  // one line when commandLine is empty
};

// Whether the command named by the words so far has an option of its own that shares its name
// with a global option ("device write PROFILE.ini --serial N": N is a serial number).
using CommandOwnsOption =
    std::function<bool(const std::vector<std::string>& words, const std::string& option)>;

// Global options may stand anywhere before "--"; everything else belongs to the command, and so
// does an option that the command named so far owns.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   const CommandOwnsOption& commandOwns = {});

// "0x3116" or "12566"; nullopt when the text is not a number in range.
std::optional<std::uint32_t> ParseNumber(const std::string& text, std::uint32_t max);

}  // namespace kavrim::cli
