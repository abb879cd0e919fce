// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kavrim {

// The detector, the sensor modules and the exported files speak Windows-1251; the program's own
// texts are UTF-8. Characters that the other side cannot hold become '?'.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);

}  // namespace kavrim
