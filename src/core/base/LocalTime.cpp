// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/LocalTime.h"

namespace kavrim {

std::string LocalTimeText(std::time_t when) {
    std::tm local{};
    if (::localtime_r(&when, &local) == nullptr) {
        return "?";
    }
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y.%m.%d %H:%M:%S", &local);
    return std::string(text, length);
}

}  // namespace kavrim
