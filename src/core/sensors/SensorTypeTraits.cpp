// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensors/SensorTypeTraits.h"

#include <array>

namespace kavrim {
namespace {

using F = MoreloopFamily;

// Settings panel slots: 0 Elchem, 1 Oksik, 2 empty, 3 TCatBrdg, 4 Semi, 5 TCatpwr, 6 optical.
// Calibration panel slots: 0 C1/C2 (and V1/V2), 1 Semi, 2 TCatpwr.
constexpr std::array<SensorTypeTraits, 13> kTraits = {{
    // OptoDyn
    {.heated = false,
     .extras = {},
     .cyclicConverterRead = false,
     .settingsPanel = 6,
     .calibrationPanel = 0},
    // OptoMIP
    {.heated = false,
     .extras = {},
     .cyclicConverterRead = false,
     .settingsPanel = 6,
     .calibrationPanel = 0},
    // Elchem
    {.heated = false,
     .extras = F::kElchem,
     .cyclicConverterRead = true,
     .settingsPanel = 0,
     .calibrationPanel = 0},
    // Oksik
    {.heated = false,
     .extras = F::kElchem,
     .cyclicConverterRead = true,
     .settingsPanel = 1,
     .calibrationPanel = 0},
    // SemiCycl
    {.heated = true,
     .extras = {},
     .cyclicConverterRead = false,
     .settingsPanel = 2,
     .calibrationPanel = -1},
    // Semi
    {.heated = true,
     .extras = F::kSemi,
     .cyclicConverterRead = false,
     .settingsPanel = 4,
     .calibrationPanel = 1},
    // TcatBrdg
    {.heated = true,
     .extras = F::kTCatBrdg,
     .cyclicConverterRead = true,
     .settingsPanel = 3,
     .calibrationPanel = 0},
    // TcatPWR
    {.heated = true,
     .extras = F::kTCatpwr,
     .cyclicConverterRead = true,
     .settingsPanel = 5,
     .calibrationPanel = 2},
    // CondTerm
    {.heated = true,
     .extras = {},
     .cyclicConverterRead = true,
     .settingsPanel = 2,
     .calibrationPanel = -1},
    // CondConv
    {.heated = true,
     .extras = {},
     .cyclicConverterRead = true,
     .settingsPanel = 2,
     .calibrationPanel = -1},
    // PID
    {.heated = false,
     .extras = {},
     .cyclicConverterRead = true,
     .settingsPanel = 2,
     .calibrationPanel = -1},
    // MIPEX
    {.heated = false,
     .extras = {},
     .cyclicConverterRead = false,
     .settingsPanel = 6,
     .calibrationPanel = 0},
    // any other type text
    {.heated = true,
     .extras = {},
     .cyclicConverterRead = true,
     .settingsPanel = 2,
     .calibrationPanel = -1},
}};

}  // namespace

// Looks up the row by the enum's own number, so the rows of kTraits must stay in the order of
// SensorType's values: Semi is 5 and takes kTraits[5], with settings panel 4 and calibration panel
// 1. The reference points into a constant table that lasts as long as the program, so callers may
// keep it.
const SensorTypeTraits& TraitsOf(SensorType type) {
    const auto index = static_cast<std::size_t>(type);
    // The cast to an unsigned index lets one comparison catch both ends: a value of -1 becomes a
    // huge number and falls back to the row of Other, as 13 does. The fallback relies on Other
    // (12) being the last row. A type added to the enum without its own row here would either take
    // Other's traits or shift the rows behind it.
    return kTraits[index < kTraits.size() ? index : static_cast<std::size_t>(SensorType::Other)];
}

}  // namespace kavrim
