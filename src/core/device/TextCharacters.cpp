// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/TextCharacters.h"

namespace kavrim {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

constexpr std::string_view kBullet = "\u2022";

}  // namespace

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        count += IsContinuationByte(c) ? 0 : 1;
    }
    return count;
}

std::string_view FirstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // With a count of 2 the cut falls at the first byte of the third character, so no
        // character is split.
        if (!IsContinuationByte(utf8[i]) && seen++ == count) {
            return utf8.substr(0, i);
        }
    }
    return utf8;
}

std::string MaskedText(std::string_view utf8) {
    std::string masked;
    for (std::size_t i = CharacterCount(utf8); i > 0; --i) {
        masked += kBullet;
    }
    return masked;
}

}  // namespace kavrim
