// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journals/MessagePattern.h"

namespace kavrim {

// Copies the pattern piece by piece and puts a value in at each "{}". The search goes on behind
// the slot in the pattern, so a value that itself contains "{}" is not filled again.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values) {
    constexpr std::string_view kSlot = "{}";
    std::string text;
    text.reserve(pattern.size() + 32);
    auto value = values.begin();
    std::size_t from = 0;
    for (std::size_t at = pattern.find(kSlot); at != std::string_view::npos;
         at = pattern.find(kSlot, from)) {
        text.append(pattern, from, at - from);
        if (value != values.end()) {
            text.append(*value++);
        }
        from = at + kSlot.size();
    }
    text.append(pattern, from);
    return text;
}

}  // namespace kavrim
