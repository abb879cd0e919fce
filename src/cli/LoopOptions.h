// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandArgs.h"
#include "core/calibration/LoopMeasurementRequest.h"
#include "core/sensorproto/SensorState.h"
#include "core/sensorproto/SensorWriteRequest.h"

namespace kavrim::cli {

// A value of the loop by the name --values takes: the request's switch and the point values it
// fills (none for "dvc", which is read and not kept). The additional values carry the names of
// the calibration page's extras tables (MoreloopFamilies.h).
struct LoopValue {
    const char* name;
    bool LoopMeasurementRequest::*field;
    std::vector<std::size_t> slots;
};
const std::vector<LoopValue>& LoopValues();

struct LoopOptions {
    std::int32_t channel = 0;  // the engine's channel index
    std::string channelText;
    LoopMeasurementRequest request;
    std::vector<const LoopValue*> values;  // in the order given
    std::optional<long> count;             // none: until Ctrl-C
    std::optional<SensorWriteRequest> calibration;
};

// False with a one-line `error` for a bad CHANNEL, an unknown value name, a period that is not a
// number of milliseconds, --cycle or --heat without --cyclic, or --calibrate without --cyclic
// (a calibration is queued for the measuring moment of a heating cycle). Without --values the
// loop reads the concentration.
bool ParseLoopOptions(const CommandArgs& args, LoopOptions& options, std::string& error);

// Whether the options ask for what depends on the sensor's type (--cyclic), so that the type is
// read before the loop starts.
bool NeedsSensorType(const LoopOptions& options);

// The request as the calibration page builds it for the sensor in `state` from the same choices
// (LoopRequestBuilder.h: the converter read of the cyclic mode as the type's traits say), with
// every value that --values names. False with `error` for --cyclic on a sensor without a heater.
bool ApplySensorRules(const SensorState& state, LoopOptions& options, std::string& error);

}  // namespace kavrim::cli
