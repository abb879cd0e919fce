// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kavrim::sim {

// The simulated detector's chance: the same seed gives the same journals, keys and readings on
// every run, so tests can rely on their shape. SplitMix64: small, fast and good enough for
// plausible data (nothing here is secret).
inline std::uint64_t MixBits(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// A number in [0, 1) that depends only on its three arguments.
inline double HashUnit(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
    const std::uint64_t bits = MixBits(MixBits(MixBits(seed) ^ a) ^ b);
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

// A stream of numbers from one seed.
class SeededRandom {
  public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() { return MixBits(state_++); }
    // [0, 1)
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // 0 .. bound - 1; 0 when bound is 0.
    std::uint32_t Below(std::uint32_t bound) {
        return bound == 0 ? 0 : static_cast<std::uint32_t>(Next() % bound);
    }
    bool Chance(double probability) { return Unit() < probability; }

  private:
    std::uint64_t state_;
};

}  // namespace kavrim::sim
