// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/WorkerContext.h"

// Reading (link state 12) and writing (link state 14) the detector's parameters.
namespace kavrim {

void RunReadDeviceParameters(WorkerContext& context);
void RunWriteDeviceParameters(WorkerContext& context);

}  // namespace kavrim
