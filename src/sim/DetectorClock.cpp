// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/DetectorClock.h"

#include "core/modbus/DetectorRegisters.h"
#include "sim/ItemAccess.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {

namespace {
constexpr std::size_t kClockRegisters = 2;
}  // namespace

std::uint32_t DetectorClock::Now() const {
    // A pair holds 32 bits; the clock wraps as the detector's own would.
    return static_cast<std::uint32_t>(time_.NowSeconds() + offsetSeconds_);
}

void DetectorClock::Set(std::uint32_t seconds) {
    // Setting 5000 when the detector's time is 1000 stores 4000, and ten seconds later the clock
    // reads 5010. The subtraction is done in signed 64 bits because setting the clock back gives a
    // negative offset.
    offsetSeconds_ = static_cast<std::int64_t>(seconds) - time_.NowSeconds();
}

void DetectorClock::Install(RegisterBank& bank, const AccessControl& access) {
    bank.MapInput(detector::kClock, kClockRegisters,
                  [this](std::uint16_t address, std::span<std::uint16_t> out) {
                      ServeRegisters(RegistersFromPair(Now()), detector::kClock, address, out);
                      return std::uint8_t{0};
                  });
    bank.MapHolding(
        detector::kClock, kClockRegisters,
        access.Protect([this](std::uint16_t address, std::span<const std::uint16_t> values) {
            // This check must come before values[0] and values[1] are read, as it ensures that
            // both registers were sent.
            if (const std::uint8_t problem =
                    CheckWholeItem(detector::kClock, kClockRegisters, address, values.size())) {
                return problem;
            }
            Set(PairFromRegisters(values[0], values[1]));
            return std::uint8_t{0};
        }));
}

}  // namespace kavrim::sim
