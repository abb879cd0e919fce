// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kavrim::test {

// One request as kavrim-sim's trace recorded it (see sim/RequestTrace.h).
struct TracedRequest {
    std::string kind;  // "modbus", "text" or "bad-crc"
    std::string link;  // "tcp" or "pty"
    int unit = -1;
    int function = -1;
    int address = -1;
    int count = -1;
    int value = -1;    // the register value of a function 6 write
    std::string data;  // the bytes of a short function 16 write, as hex
    int result = -1;   // -1: no answer went out
    std::string text;  // a text request
    std::optional<std::string> answer;
    // What happened besides the plain answer.
    bool dropped = false;
    bool otherUnit = false;
    bool busy = false;
    bool corruptCrc = false;
    bool split = false;
    bool closed = false;  // the detector closed the connection after answering

    bool IsRead(std::uint16_t at) const;   // function 4 of that address
    bool IsWrite(std::uint16_t at) const;  // function 6 or 16 of that address
    bool IsAnyWrite() const;
};

// Every request of a trace file in order; a line that is no trace record fails the test.
std::vector<TracedRequest> ReadRequestTrace(const std::filesystem::path& path);

// Only the writes (function 6 or 16).
std::vector<TracedRequest> TracedWrites(const std::vector<TracedRequest>& trace);

}  // namespace kavrim::test
