// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include <charconv>

namespace kavrim::cli {

// Splits the program's arguments into global options, a link and command words, and reads the
// texts that name a link. ParseCommandLine goes through the arguments once and passes --tcp and
// --serial to TakeLinkOption; that uses ParseHostPort and SerialDevicePath, as ParseLinkText does
// for its "tcp:" and "serial:" forms. Ports go through ParseNumber, and a text without one leaves
// link.port as it was. A false result can leave the link partly changed, as ":5020" sets the port
// before the empty host is refused, so callers must go by the result.
bool ParseHostPort(const std::string& text, LinkOptions& link) {
    std::string host = text;
    std::string port;
    if (text.starts_with("[")) {
        // "[::1]:5020": the brackets keep the address's colons apart from the port's.
        const std::size_t close = text.find(']');
        if (close == std::string::npos) {
            return false;
        }
        host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        // Only nothing, or a colon with something after it, may follow the bracket: "[::1]" and
        // "[::1]:5020" pass, "[::1]:" and "[::1]5020" do not.
        if (!rest.empty() && (!rest.starts_with(":") || rest.size() == 1)) {
            return false;
        }
        port = rest.empty() ? "" : rest.substr(1);
    } else if (const std::size_t colon = text.find(':');
               colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty()) {
            return false;
        }
    }
    // More than one colon without brackets: an IPv6 address without a port.
    if (!port.empty()) {
        // ParseNumber also takes hexadecimal, so "0x1F6" is port 502. Its limit makes the cast to
        // 16 bits below lossless.
        const auto number = ParseNumber(port, 65535);
        if (!number || *number == 0) {
            return false;
        }
        link.port = static_cast<std::uint16_t>(*number);
    }
    link.host = host;
    return !link.host.empty();
}

// Leaves a path as it is and puts a short name under /dev: "ttyUSB0" becomes "/dev/ttyUSB0". An
// empty name stays empty, so that it does not turn into the directory itself.
std::string SerialDevicePath(const std::string& name) {
    if (name.empty() || name.starts_with("/") || name.starts_with("./") ||
        name.starts_with("../")) {
        return name;
    }
    return "/dev/" + name;
}

bool ParseLinkText(const std::string& text, LinkOptions& link) {
    if (text.starts_with("tcp:")) {
        link.kind = LinkOptions::Kind::kTcp;
        return ParseHostPort(text.substr(4), link);
    }
    // "serial:" is 7 characters long, so the size check refuses the prefix without a device.
    if (text.starts_with("serial:") && text.size() > 7) {
        link.kind = LinkOptions::Kind::kSerial;
        link.device = SerialDevicePath(text.substr(7));
        return true;
    }
    return false;
}

// Accepts a text only if the whole of it is a number from 0 to max, in decimal or with 0x in
// front.
std::optional<std::uint32_t> ParseNumber(const std::string& text, std::uint32_t max) {
    std::string_view digits(text);
    int base = 10;
    // At least one character must follow the prefix. A bare "0x" is read as decimal, stops at the
    // x and is refused below.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    // from_chars skips no spaces, takes no minus sign for an unsigned type and stops at the first
    // character that does not fit. The end pointer therefore has to be compared, or "12x" would
    // pass as 12.
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
        value > max) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

namespace {

// --tcp or --serial with its value; false for a --tcp value that is no address.
bool TakeLinkOption(const std::string& option, const std::string& value, LinkOptions& link) {
    link.origin = option;
    if (option == "--tcp") {
        link.kind = LinkOptions::Kind::kTcp;
        return ParseHostPort(value, link);
    }
    link.kind = LinkOptions::Kind::kSerial;
    link.device = SerialDevicePath(value);
    return true;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   const CommandOwnsOption& commandOwns) {
    CommandLine commandLine;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Asked before the global options are looked at, with the words found so far, so that an
        // option a command claims is not taken as a global one. After "--" each argument is a
        // word; the "--" itself is dropped.
        if (optionsEnded || (commandOwns && commandOwns(commandLine.words, arg))) {
            commandLine.words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            commandLine.help = true;
        } else if (arg == "--version") {
            commandLine.version = true;
        } else if (arg == "--verbose" || arg == "-v") {
            ++commandLine.verbosity;
        } else if (arg == "-vv") {
            commandLine.verbosity += 2;
        } else if (arg == "--trace") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return {std::nullopt, "--trace needs a file"};
            }
            commandLine.traceFile = args[++i];
        } else if (arg == "--history") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return {std::nullopt, "--history needs a file"};
            }
            commandLine.historyFile = args[++i];
        } else if (arg == "--no-history") {
            commandLine.noHistory = true;
        } else if (arg == "--fast") {
            commandLine.link.fast = true;
        } else if (arg == "--tcp" || arg == "--serial") {
            // The kind stays kNone until a link is taken, so a second link option is refused even
            // when it repeats the first.
            if (commandLine.link.kind != LinkOptions::Kind::kNone) {
                return {std::nullopt, "give one link only: --tcp or --serial"};
            }
            if (i + 1 >= args.size()) {
                return {std::nullopt, arg + " needs a value"};
            }
            const std::string& value = args[++i];
            if (!TakeLinkOption(arg, value, commandLine.link)) {
                return {std::nullopt,
                        "--tcp takes HOST, HOST:PORT or [IPV6]:PORT, not '" + value + "'"};
            }
        } else {
            // Options not known here are kept among the words in their place, where
            // CommandArgs::Parse can match them against the command's own.
            commandLine.words.push_back(arg);
        }
    }
    return {commandLine, {}};
}

}  // namespace kavrim::cli
