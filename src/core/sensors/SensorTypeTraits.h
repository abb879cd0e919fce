// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "core/sensors/SensorType.h"

namespace kavrim {

// The four families of "Дополнительные параметры", in the order the calibration page takes their
// choices into the loop request: electrochemical (and oxygen), bridge, semiconductor, power mode.
enum class MoreloopFamily : int { kElchem = 0, kTCatBrdg = 1, kSemi = 2, kTCatpwr = 3 };
inline constexpr int kMoreloopFamilyCount = 4;

// What the calibration page and the calibration loop decide from a sensor's type.
struct SensorTypeTraits {
    // Has a heater: the cyclic mode (heater on, wait, measure, heater off) and the heating time.
    bool heated;
    // The family of its additional values; none for the types without any.
    std::optional<MoreloopFamily> extras;
    // In the cyclic mode the converter value is read each cycle ("ADC in cyclic mode"); the
    // types whose converter means nothing between heating cycles leave it out.
    bool cyclicConverterRead;
    int settingsPanel;     // the settings panel's slot of the page, 0..6
    int calibrationPanel;  // the calibration panel's slot, 0..2; -1: none
};

const SensorTypeTraits& TraitsOf(SensorType type);

}  // namespace kavrim
