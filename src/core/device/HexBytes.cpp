// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/HexBytes.h"

#include <algorithm>
#include <optional>

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

std::optional<std::uint8_t> HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return std::nullopt;
}

// The run of hexadecimal digits after leading white space. (What follows it, blanks included,
// does not count.)
std::string_view LeadingHexDigits(std::string_view text) {
    const std::string_view trimmed = TrimSpace(text);
    // The trimmed view is used only to find where the text starts, which requires it to point into
    // the same buffer as `text`.
    const std::string_view rest =
        trimmed.empty() ? trimmed
                        : text.substr(static_cast<std::size_t>(trimmed.data() - text.data()));
    std::size_t end = 0;
    while (end < rest.size() && HexDigitValue(rest[end])) {
        ++end;
    }
    return rest.substr(0, end);
}

}  // namespace

bool IsHexText(std::string_view text, std::size_t maxDigits) {
    // The test is whether the optional holds a value, not what the value is, so the digit '0'
    // passes.
    return !text.empty() && text.size() <= maxDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c); });
}

std::uint32_t HexTextToUInt32(std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : LeadingHexDigits(text)) {
        // "1F" gives 1, then 1 * 16 + 15 = 31. The dereference is valid because the run contains
        // nothing but digits.
        value = value << 4 | *HexDigitValue(c);
    }
    return value;
}

void HexTextToBytes(std::string_view text, std::span<std::uint8_t> bytes) {
    // Clearing comes first because the nibbles are ORed in below.
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::string_view digits = LeadingHexDigits(text);
    const std::size_t usable = std::min(digits.size(), bytes.size() * 2);
    for (std::size_t i = 0; i < usable; ++i) {
        const std::uint8_t nibble = *HexDigitValue(digits[i]);
        // "ABC" written into two bytes gives AB C0.
        bytes[i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? nibble << 4 : nibble);
    }
}

std::string HexBytesText(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace kavrim
