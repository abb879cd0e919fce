// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kavrim::modbus {

// A transaction's result code in words, for error lines and traces.
std::string DescribeResult(std::uint8_t result);

}  // namespace kavrim::modbus
