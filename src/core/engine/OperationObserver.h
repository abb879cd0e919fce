// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/OperationTable.h"

namespace kavrim {

// Learns of every operation a window starts, on the window thread, around the start: before
// anything of it happens (the records are still those of the operation before) and after it
// started (its inputs stored) or was refused. The service history's recorder takes its
// as-found copies here; an observer only copies records and never waits.
class OperationObserver {
  public:
    virtual ~OperationObserver() = default;
    virtual void OnOperationStarting(Operation operation) = 0;
    virtual void OnOperationStarted(Operation operation, bool started) = 0;
};

}  // namespace kavrim
