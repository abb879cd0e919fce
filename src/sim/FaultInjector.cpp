// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/FaultInjector.h"

namespace kavrim::sim {
namespace {

// Counts even when the fault is off; testing for zero first avoids dividing by it. With 3, calls
// 3, 6 and 9 return true.
bool EveryNth(std::uint64_t& counter, std::uint32_t every) {
    ++counter;
    return every != 0 && counter % every == 0;
}

}  // namespace

bool FaultInjector::DropNextRequest() {
    return EveryNth(requests_, options_.dropEvery);
}

bool FaultInjector::AnswerWriteBusy() {
    return ++writes_ <= options_.busyWrites;
}

bool FaultInjector::CorruptNextRtuAnswer() {
    return EveryNth(rtuAnswers_, options_.corruptCrcEvery);
}

bool FaultInjector::CloseConnectionAfter(std::uint64_t requests) const {
    return options_.closeAfter != 0 && requests >= options_.closeAfter;
}

}  // namespace kavrim::sim
