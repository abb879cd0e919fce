// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/engine/EngineStates.h"
#include "core/engine/WorkerContext.h"

namespace kavrim {

// One worker sequence: the routine that runs while the link state is its number.
using SequenceRun = void (*)(WorkerContext& context);

// The sequence registered for a link state; none when no module runs it (yet).
SequenceRun FindSequence(LinkState linkState);

}  // namespace kavrim
