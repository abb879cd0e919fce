// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/base/ManPage.h"
#include "sim/FaultInjector.h"
#include "sim/SerialPace.h"

namespace kavrim::sim {

inline constexpr std::uint16_t kDefaultTcpPort = 5020;

// Exit codes of kavrim-sim.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;        // a bad option
inline constexpr int kExitBadFile = 2;      // the state file or the trace file cannot be used
inline constexpr int kExitCannotServe = 3;  // the port or the pseudo-terminal cannot be opened

// Everything the command line sets.
struct SimOptions {
    bool serveTcp = true;
    std::uint16_t tcpPort = kDefaultTcpPort;  // 0: any free port
    bool tcpIpv6 = false;                     // --ipv6
    bool servePty = false;
    SerialPace ptyPace;                         // --baud, --turnaround
    std::string stateFile;                      // empty: none
    std::string traceFile;                      // empty: none
    std::optional<std::uint8_t> modbusAddress;  // overrides the state file
    std::optional<std::uint64_t> seed;          // overrides the state file
    FaultOptions faults;
};

struct ParsedOptions {
    std::optional<SimOptions> options;  // empty on an error, --help or --version
    bool help = false;
    bool version = false;
    std::string error;  // one line
};

// The arguments after the program name. Options take their value as the next argument or
// after '=' ("--tcp-port 0", "--tcp-port=0").
ParsedOptions ParseSimOptions(std::span<const std::string> args);

std::string SimHelpText();
// kavrim-sim(1) from the same option table (kavrim-sim --manpage).
ManPage SimManPage();

}  // namespace kavrim::sim
