// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonOutput.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "core/base/NumberText.h"

namespace kavrim::cli {

// Turns times, numbers and texts into JSON values and writes finished objects to a stream. The
// value helpers build on one another: TimeJson wraps IsoTime, and TextValueJson passes a parsed
// number through NumberJson, so a time that cannot be converted, NaN and infinity all end as null.
std::string IsoTime(std::time_t seconds) {
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    char text[40];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // strftime's %z has no colon ("+0300"); ISO 8601 as most readers take it has one.
    const long offset = local.tm_gmtoff / 60;
    // The sign is printed apart from the size, so an offset of -210 minutes splits into 3 and 30
    // and prints as "-03:30".
    const long hours = std::labs(offset) / 60;
    const long minutes = std::labs(offset) % 60;
    length +=
        static_cast<std::size_t>(std::snprintf(text + length, sizeof text - length, "%c%02ld:%02ld",
                                               offset < 0 ? '-' : '+', hours, minutes));
    return std::string(text, length);
}

std::string IsoDate(std::time_t seconds) {
    std::tm utc{};
    if (::gmtime_r(&seconds, &utc) == nullptr) {
        return {};
    }
    char text[16];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d", &utc));
}

Json TimeJson(std::time_t seconds) {
    const std::string text = IsoTime(seconds);
    return text.empty() ? Json(nullptr) : Json(text);
}

Json NumberJson(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json TextValueJson(const std::string& text) {
    if (text.empty()) {
        return nullptr;
    }
    if (const auto number = ParseDouble(text)) {
        return NumberJson(*number);
    }
    return text;
}

void PrintJson(std::ostream& out, const Json& json) {
    // With the replace handler a byte that is not valid UTF-8 becomes U+FFFD; the default handler
    // of dump would throw instead.
    out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

void PrintJsonLine(std::ostream& out, const Json& json) {
    out << json.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
}

}  // namespace kavrim::cli
