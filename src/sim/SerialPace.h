// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavrim::sim {

// The pace of a serial line as the detector's Bluetooth port has it: at N baud a byte takes ten
// bit times on the wire (start bit, eight data bits, stop bit); a Modbus RTU frame is framed by
// a silence of 3.5 characters before it (the end of the request is only known after that much
// silence, and the next frame, either way, waits as long after the last), and the detector
// begins its answer a turnaround after it has recognised the request. Without a baud rate the
// line takes bytes as fast as the pseudo-terminal does.
struct SerialPace {
    std::uint32_t baud = 0;  // 0: not paced
    std::uint32_t turnaroundUs = 0;

    // A real port hands bytes over in small chunks (a USB frame, a Bluetooth packet), not one by
    // one: paced bytes go out at most this often, the last byte of an answer exactly on time.
    static constexpr std::int64_t kChunkUs = 1000;

    bool Paced() const { return baud > 0; }
    // Wire time of `bytes` bytes in microseconds, rounded up; computed for every count from the
    // start, so that the pace of a long answer does not drift.
    std::int64_t WireUs(std::size_t bytes) const {
        return Paced() ? static_cast<std::int64_t>((bytes * 10'000'000ull + baud - 1) / baud) : 0;
    }
    // The silence before an RTU frame: 3.5 characters of 10 bits, in microseconds rounded up.
    std::int64_t FrameSilenceUs() const {
        return Paced() ? static_cast<std::int64_t>((35'000'000ull + baud - 1) / baud) : 0;
    }
    // How many of a piece's bytes are wholly on the wire `elapsedUs` after its first bit.
    std::size_t BytesBy(std::int64_t elapsedUs) const {
        if (!Paced() || elapsedUs < 0) {
            return 0;
        }
        return static_cast<std::size_t>(static_cast<std::uint64_t>(elapsedUs) * baud / 10'000'000);
    }
};

}  // namespace kavrim::sim
