// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include "core/base/Clock.h"
#include "sim/AccessControl.h"
#include "sim/RegisterBank.h"

namespace kavrim::sim {

inline constexpr std::uint32_t kDefaultClearDurationMs = 300;

// The command register (0x3202, 4 bytes: command code, 0, argument, execution flag).
//
// The detector knows one command, 5 (clear journals), with a journal mask as its argument (bit 0
// the event journal, bit 1 the measurement journal). Writing 5, 0, mask, 0 (a protected write)
// empties the journals of the mask at once; the register then reads 5, 0, mask, 1 while the
// detector is busy erasing (the clear duration, on a monotonic clock) and 5, 0, mask, 0 after.
// Any other command code, or a mask with other bits, is answered with exception 3. Before the
// first command the register reads all zeros.
class CommandRegister {
  public:
    using ClearJournals = std::function<void(std::uint8_t mask)>;

    CommandRegister(std::uint32_t clearDurationMs, ClearJournals clear)
        : durationMs_(clearDurationMs), clear_(std::move(clear)) {}

    // The clock the clear duration runs on (tests use a virtual one).
    void SetClock(Clock& clock) { clock_ = &clock; }
    void SetClearDurationMs(std::uint32_t ms) { durationMs_ = ms; }
    bool IsExecuting() const;

    void Install(RegisterBank& bank, const AccessControl& access);

  private:
    std::uint8_t Write(std::uint16_t address, std::span<const std::uint16_t> values);

    std::uint32_t durationMs_;
    ClearJournals clear_;
    Clock* clock_ = &SteadyClock::Instance();
    std::uint16_t code_ = 0;
    std::uint8_t argument_ = 0;
    std::int64_t startedMs_ = 0;
};

}  // namespace kavrim::sim
