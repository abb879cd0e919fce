// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/transport/IConnector.h"

namespace kavrim {

// The serial link: a Bluetooth virtual port, a USB adapter or a pseudo-terminal, opened
// exclusively at 115200 8N1 without flow control.
class ModbusComConnector final : public IConnector {
  public:
    ModbusComConnector() = default;
    ~ModbusComConnector() override;
    ModbusComConnector(const ModbusComConnector&) = delete;
    ModbusComConnector& operator=(const ModbusComConnector&) = delete;

    // The device path of serial port number `port` when no path is configured: "/dev/ttyS{N-1}";
    // empty for a number below 1.
    static std::string DevicePathForPort(int port);

    // Only when closed. Any failing step closes the device again and returns false.
    [[nodiscard]] bool Open(const std::string& devicePath);
    bool IsOpen() const { return fd_ >= 0; }

    void Close() override;
    [[nodiscard]] bool Write(std::uint8_t unit, const std::uint8_t* bytes,
                             std::size_t count) override;
    // Returns what has arrived, and what keeps arriving until the line is silent for about
    // 2 ms, within 1 ms per requested byte in all; 0 bytes is a successful read. A line that
    // is silent from the start costs those 2 ms, not a millisecond per requested byte: the
    // pacing has waited for the answer before it reads.
    [[nodiscard]] bool Read(std::uint8_t unit, std::uint8_t* buffer, std::size_t capacity,
                            std::size_t& received) override;
    [[nodiscard]] bool ReadArrived(std::uint8_t unit, std::uint8_t* buffer, std::size_t capacity,
                                   std::size_t& received) override;
    void PurgeInput() override;
    ReadableWait WaitReadable(std::uint8_t unit, std::int64_t timeoutMs) override;
    bool IsSerial() const override { return true; }

  private:
    bool Configure();
    // Waits for room to write, at most a second and not past a stop; false when there is none.
    bool WaitWritable() const;

    int fd_ = -1;
};

}  // namespace kavrim
