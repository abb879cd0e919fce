// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace kavrim {

// The serial devices present: Bluetooth ports (/dev/rfcomm*), USB adapters (/dev/ttyUSB*,
// /dev/ttyACM*) and built-in ports (/dev/ttyS*), in that order, each group sorted by number.
std::vector<std::string> ListSerialDevices();

}  // namespace kavrim
