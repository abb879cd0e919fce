#include "sim/StateFile.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "core/base/NumberText.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {
namespace {

using Json = nlohmann::json;
using Problem = std::optional<std::string>;

constexpr std::int64_t kMaxModbusAddress = 247;
constexpr std::int64_t kMaxRegisters = 0x10000;

bool IsComment(const std::string& key) {
    return !key.empty() && key.front() == '_';
}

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

// An integer from a JSON number, or from a text in decimal or "0x" hexadecimal.
std::optional<std::int64_t> IntegerOf(const Json& value) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string text = value.get<std::string>();
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::int64_t result = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            const int digit = HexDigit(text[i]);
            if (digit < 0 || result > 0xFFFFFFFF) {
                return std::nullopt;
            }
            result = result * 16 + digit;
        }
        return result;
    }
    return ParseInteger(text);
}

// A number or a list of numbers, each within 0..max.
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

// The content kinds of a register entry: each turns its value into registers.
using ContentReader = Problem (*)(const Json& value, std::vector<std::uint16_t>& registers);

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
    if (!value.is_string()) {
        return std::string("must be a text of hex digits");
    }
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (const char c : value.get<std::string>()) {
        if (c == ' ') {
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::string("holds a character that is not a hex digit");
        }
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
    registers = RegistersFromWireBytes(bytes);
    return std::nullopt;
}

struct ContentKind {
    const char* key;
    ContentReader read;
};

constexpr ContentKind kContentKinds[] = {
    {"text", ReadText},
    {"u16", ReadU16},
    {"u32", ReadU32},
    {"hex", ReadHex},
};

// The keys of a register entry besides its content.
constexpr const char* kEntryKeys[] = {"address", "registers", "writable"};

Problem LoadRegisterEntry(const Json& entry, SimDetector& detector) {
    if (!entry.is_object()) {
        return std::string("must be an object");
    }
    const ContentKind* content = nullptr;
    for (const auto& [key, value] : entry.items()) {
        const bool plain =
            std::find_if(std::begin(kEntryKeys), std::end(kEntryKeys),
                         [&](const char* k) { return key == k; }) != std::end(kEntryKeys);
        const ContentKind* kind = nullptr;
        for (const ContentKind& candidate : kContentKinds) {
            kind = key == candidate.key ? &candidate : kind;
        }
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
    const std::optional<std::int64_t> address = IntegerOf(entry["address"]);
    if (!address || *address < 0 || *address > 0xFFFF) {
        return std::string("'address' must be 0..65535 (or \"0x0000\"..\"0xFFFF\")");
    }
    std::vector<std::uint16_t> registers;
    if (Problem problem = content->read(entry[content->key], registers)) {
        return "'" + std::string(content->key) + "' " + *problem;
    }
    if (entry.contains("registers")) {
        const std::optional<std::int64_t> size = IntegerOf(entry["registers"]);
        if (!size || *size < 1 || *size > kMaxRegisters - *address) {
            return std::string("'registers' must be a count that fits the address space");
        }
        if (registers.size() > static_cast<std::size_t>(*size)) {
            return "the content needs " + std::to_string(registers.size()) +
                   " registers, more than 'registers' allows";
        }
        registers.resize(static_cast<std::size_t>(*size), 0);
    }
    if (registers.empty()) {
        return std::string("has no content; 'registers' gives an empty one its size");
    }
    if (registers.size() > static_cast<std::size_t>(kMaxRegisters - *address)) {
        return std::string("the content runs past register 0xFFFF");
    }
    const auto start = static_cast<std::uint16_t>(*address);
    detector.Bank().SetRegisters(start, registers);
    if (entry.contains("writable")) {
        if (!entry["writable"].is_boolean()) {
            return std::string("'writable' must be true or false");
        }
        if (entry["writable"].get<bool>()) {
            detector.Bank().AllowWrites(start);
        }
    }
    return std::nullopt;
}

Problem LoadModbusAddress(const Json& value, SimDetector& detector) {
    const std::optional<std::int64_t> address = IntegerOf(value);
    if (!address || *address < 1 || *address > kMaxModbusAddress) {
        return std::string("must be 1..247");
    }
    detector.Settings().modbusAddress = static_cast<std::uint8_t>(*address);
    return std::nullopt;
}

Problem LoadInputRegisters(const Json& value, SimDetector& detector) {
    if (!value.is_array()) {
        return std::string("must be a list");
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (Problem problem = LoadRegisterEntry(value[i], detector)) {
            return "[" + std::to_string(i) + "]: " + *problem;
        }
    }
    return std::nullopt;
}

struct TopLevelKey {
    const char* key;
    Problem (*load)(const Json& value, SimDetector& detector);
};

constexpr TopLevelKey kTopLevelKeys[] = {
    {"modbus_address", LoadModbusAddress},
    {"input_registers", LoadInputRegisters},
};

Problem LoadParsed(const Json& state, SimDetector& detector) {
    if (!state.is_object()) {
        return std::string("the state must be a JSON object");
    }
    for (const auto& [key, value] : state.items()) {
        if (IsComment(key)) {
            continue;
        }
        const TopLevelKey* known = nullptr;
        for (const TopLevelKey& candidate : kTopLevelKeys) {
            known = key == candidate.key ? &candidate : known;
        }
        if (known == nullptr) {
            return "unknown key '" + key + "'";
        }
        if (Problem problem = known->load(value, detector)) {
            return key + (problem->front() == '[' ? "" : ": ") + *problem;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LoadState(std::string_view json, SimDetector& detector) {
    try {
        return LoadParsed(Json::parse(json), detector);
    } catch (const Json::parse_error& e) {
        return std::string("not valid JSON (") + e.what() + ")";
    } catch (const std::exception& e) {
        // Every access above checks its type first; this only keeps a surprise from escaping.
        return std::string("unreadable state: ") + e.what();
    }
}

std::optional<std::string> LoadStateFile(const std::string& path, SimDetector& detector) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "state file '" + path + "': cannot be read";
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (std::optional<std::string> problem = LoadState(text.str(), detector)) {
        return "state file '" + path + "': " + *problem;
    }
    return std::nullopt;
}

}  // namespace kavrim::sim
