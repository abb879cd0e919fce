#pragma once

#include <vector>

#include "core/records/JournalBuffer.h"
#include "core/journals/JournalRecords.h"

namespace kavrim {

// What the journal pages and the command-line tool take out of the engine: the records read so
// far, newest first.
using SensorJournalContent = std::vector<ModbusJournalRecord>;
using SensorMeJournalContent = std::vector<ModbusMeJournalRecord>;

// Walks from the slot before the write position back to the oldest one, wrapping at the
// capacity, and stops at the first slot not read yet. An index block that does not fit the
// ring (a position beyond the capacity) gives an empty copy.
SensorJournalContent CopySensorJournalContent(const EventJournalBuffer& buffer);

// The same walk, leaving out empty records (time FFFFFFFF), records without a single reading
// and, with thresholdsOnly, records without a threshold mark.
SensorMeJournalContent CopySensorMeJournalContent(const MeJournalBuffer& buffer,
                                                  bool thresholdsOnly);

}  // namespace kavrim
