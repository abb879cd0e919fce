// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/StateJson.h"

#include "core/base/NumberText.h"

namespace kavrim::sim::state {
namespace {

// Turns single JSON values into range-checked C++ values for the key readers. IntegerIn and
// NumbersOf both go through IntegerOf, so a number may also be written as text wherever they are
// used. A failed check returns wording without the key, which the caller puts in front.
// Single-value outputs are written only on success, while the list outputs grow as items are read
// and may be part filled when a problem comes back.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool IsComment(const std::string& key) {
    return !key.empty() && key.front() == '_';
}

// A number with a fraction part, even 17.0, is stored by the JSON library as floating point and
// gives nothing here.
std::optional<std::int64_t> IntegerOf(const Json& value) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string text = value.get<std::string>();
    // A bare "0x" has no digits, so it fails the length test and goes to the decimal parser.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::int64_t result = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            const int digit = HexDigit(text[i]);
            // Testing before the multiplication bounds the result: from 0xFFFFFFFF one more digit
            // gives at most 0xFFFFFFFFF, and the digit after that is refused, so 64 bits cannot
            // overflow.
            if (digit < 0 || result > 0xFFFFFFFF) {
                return std::nullopt;
            }
            result = result * 16 + digit;
        }
        return result;
    }
    return ParseInteger(text);
}

Problem IntegerIn(const Json& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
    const std::optional<std::int64_t> number = IntegerOf(value);
    if (!number || *number < min || *number > max) {
        return "must be a whole number " + std::to_string(min) + ".." + std::to_string(max);
    }
    out = *number;
    return std::nullopt;
}

Problem BooleanOf(const Json& value, bool& out) {
    if (!value.is_boolean()) {
        return std::string("must be true or false");
    }
    out = value.get<bool>();
    return std::nullopt;
}

// A lone value is treated as a list of one. An empty list is no problem and adds nothing.
Problem NumbersOf(const Json& value, std::int64_t max, std::vector<std::int64_t>& numbers) {
    const std::vector<Json> items =
        value.is_array() ? value.get<std::vector<Json>>() : std::vector<Json>{value};
    for (const Json& item : items) {
        const std::optional<std::int64_t> number = IntegerOf(item);
        if (!number || *number < 0 || *number > max) {
            return "values must be integers 0.." + std::to_string(max);
        }
        numbers.push_back(*number);
    }
    return std::nullopt;
}

Problem HexBytesOf(const Json& value, std::vector<std::uint8_t>& bytes) {
    if (!value.is_string()) {
        return std::string("must be a text of hex digits");
    }
    int high = -1;
    for (const char c : value.get<std::string>()) {
        if (c == ' ') {
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::string("holds a character that is not a hex digit");
        }
        // -1 means no first digit is waiting. "1A" stores 1 as the high half, then pushes 0x1A. A
        // space leaves the half as it is, so "1 A" gives the same byte.
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0) {
        return std::string("needs an even number of hex digits");
    }
    return std::nullopt;
}

Problem TextOf(const Json& value, std::size_t maxLength, std::string& out) {
    if (!value.is_string()) {
        return std::string("must be a text");
    }
    std::string text = value.get<std::string>();
    // The size counts bytes, so a non-ASCII character in UTF-8 uses up more than one.
    if (text.size() > maxLength) {
        return "must be at most " + std::to_string(maxLength) + " characters";
    }
    out = std::move(text);
    return std::nullopt;
}

}  // namespace kavrim::sim::state
