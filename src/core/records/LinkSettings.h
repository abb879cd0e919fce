// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kavrim {

// How to reach the detector: a copy of the application's link settings.
struct LinkSettings {
    enum Type : std::int32_t { kNone = -1, kSerial = 0, kTcp = 1 };
    std::int32_t type = kNone;
    std::int32_t comPort = 0;   // serial port number; N means /dev/ttyS{N-1} without a path
    std::string comDevice;      // serial device path; wins over the number when set
    std::uint32_t ipv4 = 0;     // first octet most significant
    std::uint32_t tcpPort = 0;  // only the low 16 bits are used
    bool fastExchange = false;  // read answers as soon as they arrive
    // An IPv6 address ("::1", "fe80::1%eth0") that wins over ipv4 when set; the command-line
    // tool's, never stored in the settings.
    std::string ipv6;

    friend bool operator==(const LinkSettings&, const LinkSettings&) = default;

    // The settings name a port: a serial port by its path or a number above 0, or a TCP
    // address with a port 1..65535. A type other than the three known ones also counts, as the
    // settings store may hold one the tool does not know yet.
    bool IsUsable() const {
        switch (type) {
            case kNone:
                return false;
            case kSerial:
                return !comDevice.empty() || comPort > 0;
            case kTcp:
                return (ipv4 != 0 || !ipv6.empty()) && tcpPort >= 1 && tcpPort <= 65535;
            default:
                return true;
        }
    }
};

}  // namespace kavrim
