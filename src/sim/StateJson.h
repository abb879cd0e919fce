// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sim/DetectorSetup.h"

// The pieces of the state file reader: each reads one key's value into the setup and returns
// one line that names the first problem, or nothing.
namespace kavrim::sim::state {

using Json = nlohmann::json;
using Problem = std::optional<std::string>;

// Keys that start with "_" are comments.
bool IsComment(const std::string& key);

// An integer from a JSON number, or from a text in decimal or "0x" hexadecimal.
std::optional<std::int64_t> IntegerOf(const Json& value);
// An integer within min..max, else the problem "must be a whole number min..max".
Problem IntegerIn(const Json& value, std::int64_t min, std::int64_t max, std::int64_t& out);
Problem BooleanOf(const Json& value, bool& out);
// A number or a list of numbers, each within 0..max.
Problem NumbersOf(const Json& value, std::int64_t max, std::vector<std::int64_t>& numbers);
// Hex digits, two a byte, spaces allowed.
Problem HexBytesOf(const Json& value, std::vector<std::uint8_t>& bytes);
// A text of at most `maxLength` characters (link bytes).
Problem TextOf(const Json& value, std::size_t maxLength, std::string& out);

// The readers of the keys that need more than a line.
Problem ReadStoredRegisters(const Json& value, DetectorSetup& setup);
Problem ReadCommonBlock(const Json& value, DetectorSetup& setup);
Problem ReadCommunicationBlock(const Json& value, DetectorSetup& setup);
Problem ReadLoRaWanBlock(const Json& value, DetectorSetup& setup);
Problem ReadEnvironment(const Json& value, DetectorSetup& setup);
Problem ReadPosition(const Json& value, DetectorSetup& setup);
Problem ReadChannels(const Json& value, DetectorSetup& setup);
// A channel's "module" (StateModules.cpp).
Problem ReadModule(const Json& value, ModuleSetup& module);
Problem ReadEventJournal(const Json& value, DetectorSetup& setup);
Problem ReadMeJournal(const Json& value, DetectorSetup& setup);

}  // namespace kavrim::sim::state
