// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "core/journals/JournalRecords.h"
#include "core/records/JournalBuffer.h"
#include "core/records/JournalReadState.h"

namespace kavrim {

// What the journal pages and the command-line tool take out of the engine: the records read so
// far, newest first.
using SensorJournalContent = std::vector<ModbusJournalRecord>;
using SensorMeJournalContent = std::vector<ModbusMeJournalRecord>;

// Walks from the slot before the write position back to the oldest one, wrapping at the
// capacity, and stops at the first slot not read yet. An index block that does not fit the
// ring (a position beyond the capacity) gives an empty copy.
SensorJournalContent CopySensorJournalContent(const EventJournalBuffer& buffer);

// Whether the measurement journal's lists show a record: not empty (time FFFFFFFF), with a
// reading, and with a threshold mark when thresholdsOnly.
bool ShownInMeJournal(const ModbusMeJournalRecord& record, bool thresholdsOnly);

// The same walk, leaving out empty records (time FFFFFFFF), records without a single reading
// and, with thresholdsOnly, records without a threshold mark.
SensorMeJournalContent CopySensorMeJournalContent(const MeJournalBuffer& buffer,
                                                  bool thresholdsOnly);

// A window's copy growing as the read goes on: the records of a slice taken after `taken`
// (see JournalReadState::SliceAfter) appended, or in place of the copy when the slice starts
// over; `taken` moves on. The measurement journal's slice is filtered as above.
void AppendSensorJournalContent(SensorJournalContent& content, JournalCursor& taken,
                                const JournalSlice<ModbusJournalRecord>& slice);
void AppendSensorMeJournalContent(SensorMeJournalContent& content, JournalCursor& taken,
                                  const JournalSlice<ModbusMeJournalRecord>& slice,
                                  bool thresholdsOnly);

}  // namespace kavrim
