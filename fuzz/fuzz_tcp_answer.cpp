// SPDX-License-Identifier: GPL-3.0-or-later
// The detector's answers to a Modbus TCP request: the answer check and a whole transaction.

#include <cstddef>
#include <cstdint>

#include "AnswerFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavrim::fuzz::FuzzAnswer(kavrim::fuzz::Framing::kTcp, data, size);
    return 0;
}
