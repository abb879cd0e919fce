// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/ResultText.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "core/modbus/ModbusFrame.h"

namespace kavrim::modbus {
namespace {

struct ExceptionName {
    std::uint8_t code;
    std::string_view name;
};

// Codes without an entry, such as 7 and 9, are still reported by number.
constexpr std::array<ExceptionName, 9> kExceptionNames = {{
    {1, "illegal function"},
    {2, "illegal data address"},
    {3, "illegal data value"},
    {4, "device failure"},
    {5, "acknowledge: busy, still working on it"},
    {6, "device busy"},
    {8, "memory parity error"},
    {10, "gateway path unavailable"},
    {11, "gateway target failed to respond"},
}};

}  // namespace

std::string DescribeResult(std::uint8_t result) {
    switch (result) {
        case kResultSuccess:
            return "success";
        case kResultNoLink:
            return "the link is not open";
        case kResultIoFailure:
            return "the serial port failed to write or read";
        case kResultNoAnswer:
            return "no valid answer from the detector";
        default:
            break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "the detector refused with exception %u", result);
    std::string described(text);
    for (const ExceptionName& entry : kExceptionNames) {
        // Code 2 gives "the detector refused with exception 2 (illegal data address)"; code 7 ends
        // after the number.
        if (entry.code == result) {
            described += " (";
            described += entry.name;
            described += ")";
        }
    }
    return described;
}

}  // namespace kavrim::modbus
