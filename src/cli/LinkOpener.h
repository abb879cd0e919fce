// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/CommandLine.h"
#include "core/sensorproto/ModbusAsciiMaster.h"

namespace kavrim::cli {

// Opens the master on the link the options name and makes sure it really reaches something:
// the TCP connector connects lazily, so a TCP link is connected here already. On failure
// `error` says why in one line.
// The one line for a serial device that does not open, from the errno of the attempt: for a lack
// of permission, what to do about it (the serial devices belong to the group dialout).
std::string SerialOpenError(const std::string& device, int error);

// Whether a --tcp host is an IPv6 address ("::1"): names and IPv4 addresses have no colon.
bool IsIpv6Host(const std::string& host);
// "192.168.4.100:502", "[::1]:5020".
std::string TcpEndpointText(const LinkOptions& options);

// "no link given: ..." with the ways to give one.
std::string NoLinkError();

bool OpenLink(const LinkOptions& options, ModbusAsciiMaster& master, std::string& error);

}  // namespace kavrim::cli
