// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/modbus/ExchangeRecord.h"

namespace kavrim {

// The exchange that ended the last failed sequence, kept until the link is closed: what the
// status line tells the engineer, for as long as no later exchange has been answered.
struct LinkFailure {
    std::uint64_t number = 0;  // counts the failures since the engine was made; 0: none
    ExchangeRecord exchange;
    // The master's count of answered exchanges when it failed: a larger count now means the
    // detector has answered since, and the failure is over.
    std::uint64_t answeredBefore = 0;
};

}  // namespace kavrim
