#include "core/journals/JournalContent.h"

namespace kavrim {
namespace {

// Calls take(record) for each record from the newest to the oldest, until a slot is absent.
template <typename Record, typename Take>
void WalkNewestFirst(const JournalBuffer<Record>& buffer, Take take) {
    const std::uint32_t capacity = buffer.Capacity();
    const std::uint32_t oldest = buffer.Oldest();
    const std::uint32_t write = buffer.WritePosition();
    if (capacity == 0 || oldest > capacity || write > capacity) {
        return;
    }
    // With both positions within 0..capacity the count never exceeds the capacity, so the walk
    // visits each slot at most once. A position equal to the capacity is the wrap point, 0.
    const std::uint32_t count = JournalRecordCount(oldest, write, capacity);
    std::uint32_t index = write;
    for (std::uint32_t taken = 0; taken < count; ++taken) {
        index = (index == 0 ? capacity : index) - 1;
        if (!buffer.IsPresent(index)) {
            return;
        }
        take(buffer.At(index));
    }
}

}  // namespace

SensorJournalContent CopySensorJournalContent(const EventJournalBuffer& buffer) {
    SensorJournalContent content;
    WalkNewestFirst(buffer, [&](const ModbusJournalRecord& record) { content.push_back(record); });
    return content;
}

SensorMeJournalContent CopySensorMeJournalContent(const MeJournalBuffer& buffer,
                                                  bool thresholdsOnly) {
    SensorMeJournalContent content;
    WalkNewestFirst(buffer, [&](const ModbusMeJournalRecord& record) {
        if (record.time == kAbsentWord || !me_journal::HasAnyReading(record) ||
            (thresholdsOnly && !me_journal::HasAnyThresholdMark(record))) {
            return;
        }
        content.push_back(record);
    });
    return content;
}

}  // namespace kavrim
