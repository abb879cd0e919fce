// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/WorkerContext.h"

// The terminal page's exchange (link state 23): one raw command line as typed, and its answer,
// into the terminal log.
namespace kavrim {

void RunTerminalExchange(WorkerContext& context);

}  // namespace kavrim
