// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "core/history/ServiceHistory.h"
#include "core/records/JournalReadRequest.h"

namespace kavrim {

// Where the archive of every detector's journal ends, as a journal read continues it: one per
// detector whose archive holds a whole read of that journal since its last clear.
std::vector<JournalContinuation> JournalContinuations(ServiceHistory& history,
                                                      HistoryJournal journal);

}  // namespace kavrim
