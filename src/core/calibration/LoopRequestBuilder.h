// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/calibration/GraphModel.h"
#include "core/calibration/LoopMeasurementRequest.h"
#include "core/calibration/MoreloopFamilies.h"
#include "core/sensorproto/SensorState.h"

namespace kavrim {

// What the sensor in a SensorState allows the loop, from its type's traits. Without a valid type
// text it has neither extras nor a heater.
struct SensorCapabilities {
    bool concentration = true;
    bool extras = false;
    bool heated = false;
};
SensorCapabilities CapabilitiesOf(const SensorState& state);

// The heating time of the calibration page's heating adjustment (-500..+500 ms): 2000 ms plus
// the adjustment, 10 ms when that is not above 0.
std::int32_t HeatingTimeMs(int adjustmentMs);

// What the user chose for the loop: the calibration page's controls and its open
// "Дополнительные параметры" dialog, or kavrim-cli's options.
struct LoopChoices {
    bool cyclic = false;
    std::int32_t cyclePeriodMs = 10000;
    std::int32_t heatingTimeMs = 2000;
    std::int32_t pollingPeriodMs = 500;
    bool concentration = false;
    // The family whose choice counts (the page: the one dialog that is open); none: no extras.
    std::optional<MoreloopFamily> extrasFamily;
    MoreloopChoice extras;
    std::string loopFile;  // empty: no loop file
};

// The request the loop runs for these choices on this sensor: the cyclic mode only with a
// heater, the converter read of the cyclic mode as the type's traits say, the extras only when
// the type has extras.
LoopMeasurementRequest BuildLoopRequest(const SensorState& state, const LoopChoices& choices);

// The graph's four series: the concentration first when it is polled and `concentrationOnGraph`,
// then the extras whose value and "на график" boxes are both checked; free slots hold -1.
GraphModel::SlotIds BuildLoopSeries(const SensorState& state, const LoopChoices& choices,
                                    bool concentrationOnGraph);

}  // namespace kavrim
