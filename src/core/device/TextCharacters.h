// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrim {

// The program's texts are UTF-8, while the detector's limits count characters (one byte each
// in Windows-1251). These count and cut by characters, never inside one.

std::size_t CharacterCount(std::string_view utf8);
// The first `count` characters (all of them when there are fewer).
std::string_view FirstCharacters(std::string_view utf8, std::size_t count);
// One bullet per character: how a password or key is shown.
std::string MaskedText(std::string_view utf8);

}  // namespace kavrim
