// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journals/JournalTime.h"

#include <ctime>

namespace kavrim {

// Turns a time stamp into date and time text by the system's time zone rules, or into "?" when the
// conversion fails.
std::string FormatJournalTime(std::uint32_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) {
        return "?";
    }
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%Y.%m.%d %H:%M:%S", &local);
    return std::string(text, length);
}

}  // namespace kavrim
