// SPDX-License-Identifier: GPL-3.0-or-later
// The state file's "input_registers": blocks of registers stored as they are.
#include <algorithm>

#include "sim/RegisterCoding.h"
#include "sim/StateJson.h"

namespace kavrim::sim::state {
namespace {

// Turns the "input_registers" list into blocks of 16-bit registers on the setup. For each entry,
// ReadRegisterEntry first scans the keys to find the single content kind, then lets that kind's
// reader fill the block, and last fits the block to its wanted size and to the address space. A
// block joins the setup only after its checks pass. A bad entry ends the read, with the blocks
// before it already added.
constexpr std::int64_t kMaxRegisters = 0x10000;

// The content kinds of a register entry: each turns its value into registers.
using ContentReader = Problem (*)(const Json& value, std::vector<std::uint16_t>& registers);

// Two characters share a register and an odd length is rounded up: "ABC" takes (3 + 1) / 2 = 2
// registers. An empty text gives none.
Problem ReadText(const Json& value, std::vector<std::uint16_t>& registers) {
    if (!value.is_string()) {
        return std::string("must be a text");
    }
    const std::string text = value.get<std::string>();
    registers = RegistersFromText(text, (text.size() + 1) / 2);
    return std::nullopt;
}

Problem ReadU16(const Json& value, std::vector<std::uint16_t>& registers) {
    std::vector<std::int64_t> numbers;
    if (Problem problem = NumbersOf(value, 0xFFFF, numbers)) {
        return problem;
    }
    for (const std::int64_t number : numbers) {
        registers.push_back(static_cast<std::uint16_t>(number));
    }
    return std::nullopt;
}

// Each number takes two registers, low one first: 0x00012345 becomes 0x2345, 0x0001.
Problem ReadU32(const Json& value, std::vector<std::uint16_t>& registers) {
    std::vector<std::int64_t> numbers;
    if (Problem problem = NumbersOf(value, 0xFFFFFFFF, numbers)) {
        return problem;
    }
    for (const std::int64_t number : numbers) {
        for (const std::uint16_t half : RegistersFromPair(static_cast<std::uint32_t>(number))) {
            registers.push_back(half);
        }
    }
    return std::nullopt;
}

Problem ReadHex(const Json& value, std::vector<std::uint16_t>& registers) {
    std::vector<std::uint8_t> bytes;
    if (Problem problem = HexBytesOf(value, bytes)) {
        return problem;
    }
    registers = RegistersFromWireBytes(bytes);
    return std::nullopt;
}

// A row ties a content key to its reader. The key is used twice: to recognise the entry's content
// and later to fetch its value.
struct ContentKind {
    const char* key;
    ContentReader read;
};

// A new kind needs a row here, and its name in the "needs one of" message below and in the help
// text.
constexpr ContentKind kContentKinds[] = {
    {"text", ReadText},
    {"u16", ReadU16},
    {"u32", ReadU32},
    {"hex", ReadHex},
};

// The keys of a register entry besides its content.
constexpr const char* kEntryKeys[] = {"address", "registers", "writable"};

Problem ReadRegisterEntry(const Json& entry, DetectorSetup& setup) {
    if (!entry.is_object()) {
        return std::string("must be an object");
    }
    const ContentKind* content = nullptr;
    for (const auto& [key, value] : entry.items()) {
        const bool plain =
            std::find(std::begin(kEntryKeys), std::end(kEntryKeys), key) != std::end(kEntryKeys);
        const ContentKind* kind = nullptr;
        for (const ContentKind& candidate : kContentKinds) {
            // The loop runs on after a match, so a later row that does not match must keep the
            // kind found.
            kind = key == candidate.key ? &candidate : kind;
        }
        // Two content keys would leave it open which one fills the block. The JSON library walks
        // keys in sorted order, so "u16" with "text" is reported as both 'text' and 'u16', however
        // the file orders them.
        if (kind != nullptr && content != nullptr) {
            return "has both '" + std::string(content->key) + "' and '" + key + "'";
        }
        content = kind != nullptr ? kind : content;
        if (!plain && kind == nullptr && !IsComment(key)) {
            return "unknown key '" + key + "'";
        }
    }
    if (content == nullptr) {
        return std::string("needs one of 'text', 'u16', 'u32', 'hex'");
    }
    if (!entry.contains("address")) {
        return std::string("needs an 'address'");
    }
    // IntegerOf is used directly, not IntegerIn, so that the message can show the hexadecimal form
    // too.
    const std::optional<std::int64_t> address = IntegerOf(entry["address"]);
    if (!address || *address < 0 || *address > 0xFFFF) {
        return std::string("'address' must be 0..65535 (or \"0x0000\"..\"0xFFFF\")");
    }
    StoredRegisters stored;
    stored.address = static_cast<std::uint16_t>(*address);
    // An alias into the block: the reader, the padding and the size checks below all work on the
    // stored registers themselves.
    std::vector<std::uint16_t>& registers = stored.registers;
    if (Problem problem = content->read(entry[content->key], registers)) {
        return "'" + std::string(content->key) + "' " + *problem;
    }
    if (entry.contains("registers")) {
        const std::optional<std::int64_t> size = IntegerOf(entry["registers"]);
        // The block must end at or before 0xFFFF: at address 0xFFF0 there is room for 0x10000 -
        // 0xFFF0 = 16 registers.
        if (!size || *size < 1 || *size > kMaxRegisters - *address) {
            return std::string("'registers' must be a count that fits the address space");
        }
        // Content that is too long is refused, since the resize below would silently cut it.
        if (registers.size() > static_cast<std::size_t>(*size)) {
            return "the content needs " + std::to_string(registers.size()) +
                   " registers, more than 'registers' allows";
        }
        // Pads with zeros at the end: "u16": [1, 2] with "registers": 4 gives 1, 2, 0, 0.
        registers.resize(static_cast<std::size_t>(*size), 0);
    }
    // Checked after the padding, so an empty text with "registers": 4 is a valid block of four
    // zeros, while an empty text alone is a problem.
    if (registers.empty()) {
        return std::string("has no content; 'registers' gives an empty one its size");
    }
    // Without "registers" the content's own length has not been held against the address yet. A
    // single "u32" at 0xFFFF needs two registers and fails here.
    if (registers.size() > static_cast<std::size_t>(kMaxRegisters - *address)) {
        return std::string("the content runs past register 0xFFFF");
    }
    if (entry.contains("writable")) {
        if (Problem problem = BooleanOf(entry["writable"], stored.writable)) {
            return "'writable' " + *problem;
        }
    }
    setup.storedRegisters.push_back(std::move(stored));
    return std::nullopt;
}

}  // namespace

// New blocks are added after those the setup already holds, and overlaps are not checked here. The
// problem carries the entry's index from 0, as in "[2]: needs an 'address'".
Problem ReadStoredRegisters(const Json& value, DetectorSetup& setup) {
    if (!value.is_array()) {
        return std::string("must be a list");
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (Problem problem = ReadRegisterEntry(value[i], setup)) {
            return "[" + std::to_string(i) + "]: " + *problem;
        }
    }
    return std::nullopt;
}

}  // namespace kavrim::sim::state
