// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kavrim {

// The last exchange of a master and how it ended: what a failed sequence reports to the user as
// the step it failed in and why.
struct ExchangeRecord {
    enum class Kind : std::uint8_t { kNone, kRegisters, kText };

    Kind kind = Kind::kNone;
    std::uint8_t function = 0;  // a register exchange's Modbus function
    std::uint16_t address = 0;  // and its first register
    std::string command;        // a text exchange's command word, never its arguments
    // The result code (ModbusFrame.h; a text exchange's 0, 128, 129, 255 mean the same). 0 with a
    // failed step: the answer came, but it did not make sense.
    std::uint8_t result = 0;

    friend bool operator==(const ExchangeRecord&, const ExchangeRecord&) = default;
};

}  // namespace kavrim
