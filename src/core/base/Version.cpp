// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/Version.h"

#include <charconv>

namespace kavrim {

std::optional<ProductVersion> ParseProductVersion(std::string_view text) {
    constexpr unsigned kLargest = 65535;
    unsigned parts[4] = {};
    int count = 0;
    while (count < 4) {
        const char* end = text.data() + text.size();
        const auto [next, error] = std::from_chars(text.data(), end, parts[count], 10);
        if (error != std::errc() || next == text.data() || parts[count] > kLargest) {
            return std::nullopt;
        }
        ++count;
        text.remove_prefix(static_cast<std::size_t>(next - text.data()));
        if (text.empty()) {
            break;
        }
        if (text.front() != '.') {
            return std::nullopt;
        }
        text.remove_prefix(1);
    }
    // Text still left here lies beyond the fourth component, as the 5 in "1.2.3.4.5".
    if (count < 2 || !text.empty()) {
        return std::nullopt;
    }
    return ProductVersion{parts[0], parts[1], parts[2], parts[3]};
}

ProductVersion CurrentProductVersion() {
    return ParseProductVersion(ProductVersionText()).value_or(ProductVersion{});
}

}  // namespace kavrim
