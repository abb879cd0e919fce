// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace kavrim::sim {

// The detector's sense of the time of day: the PC's clock, or an instant that stands still until
// it is moved on (tests that check readings, demos that must look the same every time). The
// readings, the environment, the clock register and the journals generated at start all follow
// it. How long a command takes is measured elsewhere, on a monotonic clock.
class DetectorTime {
  public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    std::int64_t NowMs() const;
    std::int64_t NowSeconds() const;

    void Freeze(std::int64_t ms) { frozenMs_ = ms; }
    void Thaw() { frozenMs_.reset(); }
    bool IsFrozen() const { return frozenMs_.has_value(); }
    // Moves a frozen time on; a running one ignores it.
    void Advance(std::int64_t ms);

  private:
    std::optional<std::int64_t> frozenMs_;
};

}  // namespace kavrim::sim
