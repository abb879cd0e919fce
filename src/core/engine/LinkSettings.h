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

    friend bool operator==(const LinkSettings&, const LinkSettings&) = default;
};

}  // namespace kavrim
