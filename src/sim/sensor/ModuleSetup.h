// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/sensorproto/SensorParameters.h"

namespace kavrim::sim {

// The internal log a module starts with when none is given: this many records.
inline constexpr std::uint32_t kDefaultIntlogRecords = 20;
inline constexpr std::uint32_t kMaxIntlogRecords = 100000;
inline constexpr std::uint32_t kMaxAnswerDelayMs = 60000;

// How the sensor module of one channel starts (the state file's "module" of a channel). What it
// does not name follows the channel's record: its type byte chooses the type, its substance and
// unit the analyte code and unit.
struct ModuleSetup {
    // false: no module in the channel (the detector's pass-through gets no answer).
    bool present = true;
    // The type text the module reports ("Elchem", "TcatPWR", or any other text); none: the
    // catalogue's text of the channel record's type byte.
    std::optional<std::string> typeText;
    std::optional<std::string> serial;
    // Parameter values by code, as the module would answer them ("PI": "100,50,0").
    std::map<SensorParameter, std::string> values;
    // Fault flags by measured code (DT, ST, TH, RP, RH, SH, DW): that read is answered with an
    // error answer carrying them.
    std::map<SensorParameter, std::uint32_t> faults;
    // The internal log: generated records, or these lines as they are (the header first).
    std::uint32_t intlogRecords = kDefaultIntlogRecords;
    std::optional<std::vector<std::string>> intlogLines;
    // Every command is answered with a line that makes no sense.
    bool garbage = false;
    // Every answer goes out this late.
    std::uint32_t answerDelayMs = 0;
};

}  // namespace kavrim::sim
