// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kavrim {

// A detector time stamp (seconds since 1970-01-01 UTC) as the journals show it, in the PC's
// local time: "2024.03.01 14:05:09".
std::string FormatJournalTime(std::uint32_t seconds);

}  // namespace kavrim
