// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/WorkerContext.h"

// Reading the detector's journals (link states 8 and 9): the index block, then chunks of
// records, newest first, each stored and told about as it arrives.
namespace kavrim {

void RunReadEventJournal(WorkerContext& context);
void RunReadMeasurementJournal(WorkerContext& context);

}  // namespace kavrim
