// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LinkOpener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace kavrim::cli {
namespace {

// Opens a Modbus master on the serial device or TCP endpoint that the options name, and words the
// failures as one line of text. OpenLink drives the other functions: it sets the pacing, then for
// TCP tells an IPv6 address by its colon, resolves any other host to an IPv4 address, and opens
// and connects the link.
bool ResolveIpv4(const std::string& host, std::uint32_t& ipv4, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || found == nullptr) {
        error = "cannot resolve '" + host + "': " + gai_strerror(rc);
        return false;
    }
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ipv4 = ntohl(address->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

}  // namespace

std::string SerialOpenError(const std::string& device, int error) {
    // An error of 0 means that no system call left a reason; strerror would then report success,
    // so a fixed text is used.
    std::string line = "cannot open serial device '" + device +
                       "': " + (error != 0 ? std::strerror(error) : "not a usable serial port");
    if (error == EACCES || error == EPERM) {
        line +=
            " (serial devices belong to the group dialout: sudo adduser $USER dialout, then log "
            "in again)";
    }
    return line;
}

bool IsIpv6Host(const std::string& host) {
    return host.find(':') != std::string::npos;
}

std::string TcpEndpointText(const LinkOptions& options) {
    // The brackets keep the colons inside an IPv6 address apart from the one before the port.
    const std::string host = IsIpv6Host(options.host) ? "[" + options.host + "]" : options.host;
    return host + ":" + std::to_string(options.port);
}

std::string NoLinkError() {
    return "no link given: use --tcp HOST[:PORT] or --serial DEVICE, set KAVRIM_LINK, or choose "
           "the link in kavrim-setup";
}

bool OpenLink(const LinkOptions& options, ModbusAsciiMaster& master, std::string& error) {
    master.GetPacing().SetMode(options.fast ? PacingMode::kFast : PacingMode::kFixed);
    switch (options.kind) {
        case LinkOptions::Kind::kNone:
            error = NoLinkError();
            return false;
        case LinkOptions::Kind::kSerial:
            // Cleared first, so that a value left by an earlier call is not reported as the
            // reason; SerialOpenError has its own text for 0.
            errno = 0;
            if (!master.OpenSerial(options.device)) {
                error = SerialOpenError(options.device, errno);
                return false;
            }
            return true;
        case LinkOptions::Kind::kTcp: {
            std::uint32_t ipv4 = 0;
            const bool ipv6 = IsIpv6Host(options.host);
            if (!ipv6 && !ResolveIpv4(options.host, ipv4, error)) {
                return false;
            }
            const std::string where = TcpEndpointText(options);
            // Writing nothing connects the socket, so an unreachable detector is known now.
            const bool opened = ipv6 ? master.OpenTcp6(options.host, options.port)
                                     : master.OpenTcp(ipv4, options.port);
            if (!opened || !master.Connector()->Write(master.EndpointKey(), nullptr, 0)) {
                // The message is built before Close, whose own system calls could change errno.
                error = "cannot connect to " + where + ": " + std::strerror(errno);
                master.Close();
                return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace kavrim::cli
