// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kavrim::cli {

// A serial device a detector can be on, as "kavrim-cli ports" lists it.
struct SerialPort {
    std::string path;    // "/dev/ttyUSB0", "/dev/serial/by-id/usb-...-if00-port0"
    std::string target;  // for a by-id name, the device it points to; else empty
};

// Whether a built-in port (/dev/ttyS*) is a real port: most of them exist whether or not there
// is a UART behind them, and the kernel says so.
bool AnswersAsSerialPort(const std::string& path);

// Bluetooth ports (rfcomm*), USB adapters (ttyUSB*, ttyACM*), the names of serial/by-id with
// what they point to, then the built-in ports (ttyS*) that `isPort` accepts; each group sorted
// by number (by name for by-id). `dev` is /dev but for tests.
std::vector<SerialPort> FindSerialPorts(
    const std::filesystem::path& dev = "/dev",
    const std::function<bool(const std::string&)>& isPort = AnswersAsSerialPort);

}  // namespace kavrim::cli
