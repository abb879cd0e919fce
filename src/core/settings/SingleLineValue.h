// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kavrim {

// An INI value must stay on its line: a line break inside it would end the value and could add
// keys or sections of its own. Line breaks become spaces.
inline std::string SingleLineValue(std::string_view value) {
    std::string line(value);
    for (char& c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return line;
}

}  // namespace kavrim
