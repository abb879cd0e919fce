// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/WorkerContext.h"

namespace kavrim {

// The calibration loop (link state 19): the sensor of the engine's channel index polled as the
// live LoopMeasurementRequest asks, one point per cycle into the point list (and the loop file),
// a queued point calibration sent at the measuring moment of a cyclic loop. A new request takes
// effect from the next cycle. Every wait is on the worker's time. It ends with link state 4 and
// hook 0 also when stopped.
void RunCalibrationLoop(WorkerContext& context);

}  // namespace kavrim
