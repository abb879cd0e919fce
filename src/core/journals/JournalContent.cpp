// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journals/JournalContent.h"

#include <limits>

namespace kavrim {
namespace {

// Copies journal records out of the read buffers for display, either in one walk over a whole
// buffer or by appending a slice to a copy that is already there. Both measurement paths go
// through the same record filter, so a copy grown slice by slice leaves out the same kinds of
// record as one taken whole. The append functions change the content and its cursor together, so a
// caller must keep the two as a pair.
constexpr std::uint32_t kAllRecords = std::numeric_limits<std::uint32_t>::max();

}  // namespace

bool ShownInMeJournal(const ModbusMeJournalRecord& record, bool thresholdsOnly) {
    return record.time != kAbsentWord && me_journal::HasAnyReading(record) &&
           (!thresholdsOnly || me_journal::HasAnyThresholdMark(record));
}

SensorJournalContent CopySensorJournalContent(const EventJournalBuffer& buffer) {
    SensorJournalContent content;
    buffer.WalkNewestFirst(0, kAllRecords,
                           [&](const ModbusJournalRecord& record) { content.push_back(record); });
    return content;
}

SensorMeJournalContent CopySensorMeJournalContent(const MeJournalBuffer& buffer,
                                                  bool thresholdsOnly) {
    SensorMeJournalContent content;
    buffer.WalkNewestFirst(0, kAllRecords, [&](const ModbusMeJournalRecord& record) {
        if (ShownInMeJournal(record, thresholdsOnly)) {
            content.push_back(record);
        }
    });
    return content;
}

void AppendSensorJournalContent(SensorJournalContent& content, JournalCursor& taken,
                                const JournalSlice<ModbusJournalRecord>& slice) {
    // Has to be asked before `taken` is overwritten below, since the old cursor says where the
    // present copy ends.
    if (slice.StartsOver(taken)) {
        content.clear();
    }
    content.insert(content.end(), slice.records.begin(), slice.records.end());
    taken = slice.Next();
}

void AppendSensorMeJournalContent(SensorMeJournalContent& content, JournalCursor& taken,
                                  const JournalSlice<ModbusMeJournalRecord>& slice,
                                  bool thresholdsOnly) {
    if (slice.StartsOver(taken)) {
        content.clear();
    }
    // Only the new records are filtered; after a change of thresholdsOnly the caller needs a fresh
    // copy.
    for (const ModbusMeJournalRecord& record : slice.records) {
        if (ShownInMeJournal(record, thresholdsOnly)) {
            content.push_back(record);
        }
    }
    // The cursor follows the slice, not the records kept, so filtered-out ones count as taken.
    taken = slice.Next();
}

}  // namespace kavrim
