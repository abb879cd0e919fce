// SPDX-License-Identifier: GPL-3.0-or-later
// The detector's answers to a Modbus RTU request: the answer check and a whole transaction.

#include <cstddef>
#include <cstdint>

#include "AnswerFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavrim::fuzz::FuzzAnswer(kavrim::fuzz::Framing::kRtu, data, size);
    return 0;
}
