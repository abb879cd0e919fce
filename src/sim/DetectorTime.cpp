// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/DetectorTime.h"

#include <chrono>

namespace kavrim::sim {

std::int64_t DetectorTime::NowMs() const {
    if (frozenMs_) {
        return *frozenMs_;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t DetectorTime::NowSeconds() const {
    const std::int64_t ms = NowMs();
    // Rounds down before 1970 too, where plain division would round towards zero: -1 ms gives
    // -(1000 / 1000) = -1 s, not 0.
    return ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
}

void DetectorTime::Advance(std::int64_t ms) {
    if (frozenMs_) {
        *frozenMs_ += ms;
    }
}

}  // namespace kavrim::sim
