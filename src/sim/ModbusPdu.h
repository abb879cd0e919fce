// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/RegisterBank.h"

namespace kavrim::sim {

// The limits of a Modbus server: registers per read (function 4) and per write (function 16).
inline constexpr std::uint16_t kMaxReadRegisters = 125;
inline constexpr std::uint16_t kMaxWriteRegisters = 123;

// One request PDU (function code first) as far as it could be read.
struct PduRequest {
    std::uint8_t function = 0;
    std::optional<std::uint16_t> address;
    std::optional<std::uint16_t> count;  // functions 4 and 16
    std::optional<std::uint16_t> value;  // function 6
    std::vector<std::uint16_t> values;   // the registers that functions 6 and 16 write
    // The exception the request earns before it runs: 1 for an unknown function, 3 for a bad
    // count or length. 0 for a well-formed request.
    std::uint8_t malformed = 0;

    bool IsWrite() const;
};

struct PduAnswer {
    std::vector<std::uint8_t> pdu;
    std::uint8_t result = 0;  // 0 or the exception code
};

PduRequest ParsePdu(std::span<const std::uint8_t> pdu);

// Runs the request on the bank and answers as a Modbus server: function 4 with the byte count
// and the registers, 6 with an echo, 16 with address and count, an exception with
// function | 0x80 and the code.
PduAnswer RunPdu(RegisterBank& bank, const PduRequest& request);

PduAnswer ExceptionAnswer(std::uint8_t function, std::uint8_t code);

}  // namespace kavrim::sim
