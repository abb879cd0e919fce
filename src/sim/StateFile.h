#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/SimDetector.h"

namespace kavrim::sim {

// The state file: settings and register contents that a detector starts with, as JSON.
//
//   {
//     "modbus_address": 1,
//     "input_registers": [
//       {"address": "0x3116", "text": "KT-7 1.04.2", "registers": 8},
//       {"address": 2048, "u32": 123},
//       {"address": "0x3118", "u32": 1700000000, "writable": true},
//       {"address": 8199, "u16": [1, 2, 3]},
//       {"address": 4096, "hex": "0102 0304"}
//     ]
//   }
//
// "modbus_address": the detector's unit, 1..247. Each entry of "input_registers" stores one block
// of registers that function 4 reads, starting at "address" (a number, or a text in decimal or
// "0x" hexadecimal), from exactly one content key:
//   "text"  characters in wire order (link bytes);
//   "u16"   a register value or a list of them;
//   "u32"   a 32-bit value or a list of them, each as a pair, low register first;
//   "hex"   bytes in wire order as hex digits (a little-endian image), spaces allowed.
// "registers" fixes the block's size (shorter content is zero-padded, longer is an error);
// "writable": true lets functions 6 and 16 write inside the block. Keys that start with "_" are
// comments. Anything else is an error.
inline constexpr std::string_view kStateFileHelp =
    R"(State file (--state FILE), JSON:
  {"modbus_address": 1,
   "input_registers": [
     {"address": "0x3116", "text": "KT-7 1.04.2", "registers": 8},
     {"address": 2048, "u32": 123},
     {"address": "0x3118", "u32": 1700000000, "writable": true},
     {"address": 8199, "u16": [1, 2, 3]},
     {"address": 4096, "hex": "0102 0304"}]}
  Each register entry stores a block that function 4 reads, from one of "text" (wire order),
  "u16" (value or list), "u32" (value or list, low register first) or "hex" (bytes in wire
  order). "registers" fixes the block size (zero-padded); "writable": true accepts writes.
  Addresses are numbers or texts ("0x3116"). Keys starting with "_" are comments.
)";

// Applies the state text to the detector. Returns one line describing the first problem, or
// nothing when the whole state was taken.
std::optional<std::string> LoadState(std::string_view json, SimDetector& detector);
std::optional<std::string> LoadStateFile(const std::string& path, SimDetector& detector);

}  // namespace kavrim::sim
