// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "core/engine/WorkerContext.h"

// The detector's write items and protected-write helpers, shared by the device write and the
// detector part of the sensor write.
namespace kavrim::steps {

// Before a write: every DeviceState item the request writes is not known any more until it was
// written (the identifier always: the write identifies first).
void MarkItemsToWrite(DeviceState& device, const DeviceWriteRequest& request);

// The detector part of a write: unlock when the request asks for anything, its items in order
// (each recording written or failed and going on), the clear-journals command when asked, lock.
// True when the sequence goes on; false when it has ended: a failed unlock (link state 3, hook
// 0), or a stop, which leaves the remaining items not attempted and posts no hook 0.
bool WriteDeviceItems(WorkerContext& context, const DeviceWriteRequest& request);

// The access register with the device password; the transaction's result code.
[[nodiscard]] std::uint8_t AccessWrite(WorkerContext& context, bool unlock, bool retry);
// Unlocks the detector for protected writes (retried). True when it is unlocked; otherwise an
// unlock request that left the tool is followed by the lock, despite a stop, so the detector
// is never left unlocked whatever the unlock's answer.
[[nodiscard]] bool UnlockDetector(WorkerContext& context);
// Locks the detector again after protected writes (one attempt, as it was unlocked for); a
// detector left unlocked is logged.
void LockDetector(WorkerContext& context);
// The clear-journals command with a journal mask (bit 0 events, bit 1 measurements); never
// repeated on "acknowledge".
std::uint8_t ClearJournalsCommand(WorkerContext& context, std::uint8_t mask, bool retry);

}  // namespace kavrim::steps
