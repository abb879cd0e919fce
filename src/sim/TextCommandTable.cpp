// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/TextCommandTable.h"

namespace kavrim::sim {

// Files each handler under its command word and answers an '@' line by looking that word up,
// passing on only the arguments; the fallback gets the whole line.
void TextCommandTable::Add(std::string command, Handler handler) {
    handlers_[std::move(command)] = std::move(handler);
}

TextAnswer TextCommandTable::Answer(std::string_view line) const {
    if (line.empty() || line.front() != '@') {
        return std::nullopt;
    }
    const std::string_view body = line.substr(1);
    const std::size_t space = body.find(' ');
    // For "@MWSW 1234,3" this is "MWSW" and the arguments are "1234,3"; without a space, find
    // gives npos and substr takes the whole body.
    const std::string_view command = body.substr(0, space);
    const std::string_view arguments =
        space == std::string_view::npos ? std::string_view() : body.substr(space + 1);
    const auto it = handlers_.find(command);
    if (it == handlers_.end()) {
        return fallback_ ? fallback_(line) : std::nullopt;
    }
    return it->second(arguments);
}

}  // namespace kavrim::sim
