// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/ExchangeLogFormat.h"

#include <algorithm>
#include <array>

namespace kavrim {
namespace {

// Command prefixes whose first argument is an access code.
constexpr std::array<std::string_view, 4> kAccessCodePrefixes = {"@WC", "@CS", "@MWSW", "@WMMC"};

// Case does not matter: a command typed in lower case on the terminal carries its code too.
bool StartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        // Only the text is folded to upper case, so the prefixes in the table must be written in
        // upper case.
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string MaskAccessCode(std::string_view request) {
    // Blanks before the command do not hide it: the module may well take it.
    constexpr std::string_view kBlanks = " \t";
    const std::size_t start = std::min(request.find_first_not_of(kBlanks), request.size());
    const std::string_view command = request.substr(start);
    bool carriesCode = false;
    for (const std::string_view prefix : kAccessCodePrefixes) {
        carriesCode = carriesCode || StartsWith(command, prefix);
    }
    const std::size_t blank = request.find_first_of(kBlanks, start);
    if (!carriesCode || blank == std::string_view::npos) {
        return std::string(request);
    }
    const std::size_t comma = request.find(',', blank + 1);
    std::string masked(request.substr(0, blank + 1));
    masked += "***";
    if (comma != std::string_view::npos) {
        masked += request.substr(comma);
    }
    return masked;
}

std::string FormatExchangeLogLine(std::time_t when, std::string_view request,
                                  const std::string* answer) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y.%m.%d %H:%M:%S ", &local);
    std::string line(stamp, n);
    line += MaskAccessCode(request);
    // An empty answer still adds the arrow; only null leaves it out.
    if (answer != nullptr) {
        line += " -> ";
        line += *answer;
    }
    return line;
}

}  // namespace kavrim
