// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/WorkerContext.h"

// Clearing the detector's journals (link state 11): a protected command, then waiting until the
// detector reports it done.
namespace kavrim {

// How many times the command register is read at most: the detector clears its flash in
// seconds, and a command still running after two minutes is taken as failed.
inline constexpr int kMaxClearCommandReads = 1200;

void RunClearJournals(WorkerContext& context);

}  // namespace kavrim
