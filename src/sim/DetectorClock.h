// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "sim/AccessControl.h"
#include "sim/DetectorTime.h"
#include "sim/RegisterBank.h"

namespace kavrim::sim {

// The detector's clock (0x0800, pair, seconds since 1970 UTC): the detector's time plus an
// offset. Setting the clock (a protected write) changes the offset, so the clock runs on from
// the value written.
class DetectorClock {
  public:
    DetectorClock(const DetectorTime& time, std::int64_t offsetSeconds)
        : time_(time), offsetSeconds_(offsetSeconds) {}

    std::uint32_t Now() const;
    void Set(std::uint32_t seconds);
    std::int64_t OffsetSeconds() const { return offsetSeconds_; }

    void Install(RegisterBank& bank, const AccessControl& access);

  private:
    const DetectorTime& time_;
    std::int64_t offsetSeconds_;
};

}  // namespace kavrim::sim
