// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>

#include "core/sensorproto/SensorExchange.h"
#include "core/sensorproto/SensorState.h"

namespace kavrim {

// How the outcome of one sensor command changes the SensorState. The engine calls these under
// its data lock, around a command it runs without the lock.

// A read: on a normal answer its values fill the field (texts the answer does not name are
// emptied: a one-value TH read empties the PLT text) and the error pair is emptied; on an error
// answer the fault flags fill the error pair and the value is emptied; a failed read empties
// both. Either way the field's flag tells whether it holds an answer. R0 as one value fills text
// 1 (R(t=20)); as two values texts 1 and 3 (R CAT(t=20), R PLT(t=20)).
void StoreRead(SensorState& state, const SensorRead& read, bool ok, const SensorReply& reply);

// Before a write or calibration is sent: its field emptied and not valid.
void BeginWrite(SensorState& state, const SensorWrite& write);
// After it: on success the answer fills the field and sets its flag; on failure only the flag is
// cleared (BeginWrite has emptied the texts). An R0 calibration's answer fills R measured and
// R(t=20) (two values), or R CAT measured, R PLT measured, R CAT(t=20), R PLT(t=20) (four
// values), each in its own text; an LE answer is stored as its number with one decimal.
void StoreWrite(SensorState& state, const SensorWrite& write, bool ok, const SensorReply& reply);

// Which text of its field each value of an answer fills, in answer order: 0, 1, 2... except for
// R0 (a two-value read fills 1 and 3, counted from 1; a calibration answers measured before t=20).
std::span<const std::size_t> ReadTextSlots(const SensorRead& read);
std::span<const std::size_t> WriteTextSlots(const SensorWrite& write);

}  // namespace kavrim
