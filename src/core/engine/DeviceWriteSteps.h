#pragma once

#include <cstdint>
#include <string>

#include "core/engine/WorkerContext.h"

// The detector's write items and protected-write helpers, shared by the device write and, later,
// the detector part of the sensor write.
namespace kavrim::steps {

// The detector part of a write: unlock when the request asks for anything, its items in order
// (each recording written or failed and going on), the clear-journals command when asked, lock,
// link state 4 and hook 0. A stop leaves the remaining items not attempted and posts no hook 0.
void WriteDeviceItems(WorkerContext& context, const DeviceWriteRequest& request);

// The access register with the device password; the transaction's result code.
std::uint8_t AccessWrite(WorkerContext& context, bool unlock, bool retry);
// The clear-journals command with a journal mask (bit 0 events, bit 1 measurements); never
// repeated on "acknowledge".
std::uint8_t ClearJournalsCommand(WorkerContext& context, std::uint8_t mask, bool retry);

}  // namespace kavrim::steps
