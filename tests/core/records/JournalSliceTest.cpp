// SPDX-License-Identifier: GPL-3.0-or-later
// The incremental copy of a journal: a window takes the records after those it has, newest
// first, and starts over when a new read began.

#include <gtest/gtest.h>

#include <vector>

#include "core/journals/JournalContent.h"
#include "core/records/JournalReadState.h"

namespace kavrim::test {
namespace {

// Plays a window that copies a journal in pieces while its ring buffer is still being filled. The
// tests store records in the read state's buffer, ask SliceAfter for what lies beyond the cursor
// and append that slice to the shown content. The same cursor has to be carried through all rounds
// of a window, since it decides where the next slice begins and whether the content starts over.
// Where it applies, the result is compared with a copy of the whole buffer.
ModbusJournalRecord At(std::uint32_t time) {
    return {time, 21, 0, 0};
}

std::vector<std::uint32_t> Times(const std::vector<ModbusJournalRecord>& records) {
    std::vector<std::uint32_t> times;
    for (const ModbusJournalRecord& record : records) {
        times.push_back(record.time);
    }
    return times;
}

// A ring of 10 holding records 0..5 (time = index + 100), of which those from `lowest` up have
// been read.
void ReadDownTo(EventJournalReadState& state, std::uint32_t lowest) {
    // Going down in steps stores the upper records again with the same contents: after 3, a call
    // with 0 rewrites 3 to 5 and adds 0 to 2.
    for (std::uint32_t index = lowest; index < 6; ++index) {
        state.buffer.Store(index, At(index + 100));
    }
}

TEST(JournalSliceTest, AWindowTakesTheNewRecordsOnlyUpToItsMaximum) {
    EventJournalReadState state;
    ASSERT_TRUE(state.buffer.Reset(0, 6, 10));
    ReadDownTo(state, 3);
    JournalCursor taken;
    SensorJournalContent shown;

    // Records 5, 4 and 3 are there, but the maximum of 2 lets only 105 and 104 through; the next
    // round picks up 103.
    AppendSensorJournalContent(shown, taken, state.SliceAfter(taken, 2));
    EXPECT_EQ(Times(shown), (std::vector<std::uint32_t>{105, 104}));
    AppendSensorJournalContent(shown, taken, state.SliceAfter(taken, 10));
    EXPECT_EQ(Times(shown), (std::vector<std::uint32_t>{105, 104, 103}));
    // Nothing new until the next chunk has come.
    EXPECT_TRUE(state.SliceAfter(taken, 10).records.empty());

    ReadDownTo(state, 0);
    AppendSensorJournalContent(shown, taken, state.SliceAfter(taken, 10));
    EXPECT_EQ(Times(shown), (std::vector<std::uint32_t>{105, 104, 103, 102, 101, 100}));
    EXPECT_EQ(shown, CopySensorJournalContent(state.buffer));
}

TEST(JournalSliceTest, ANewReadOrAClearedJournalStartsTheWindowOver) {
    EventJournalReadState state;
    ASSERT_TRUE(state.buffer.Reset(0, 6, 10));
    ReadDownTo(state, 0);
    JournalCursor taken;
    SensorJournalContent shown;
    AppendSensorJournalContent(shown, taken, state.SliceAfter(taken, 10));
    ASSERT_EQ(shown.size(), 6u);

    // The same arguments as the first Reset, so the range alone cannot tell the two reads apart;
    // the slice must still notice that a new one began.
    ASSERT_TRUE(state.buffer.Reset(0, 6, 10));
    // Time 7 lies outside the 100 to 105 of the first read, so any record left over from it would
    // show.
    state.buffer.Store(5, At(7));
    const JournalSlice<ModbusJournalRecord> slice = state.SliceAfter(taken, 10);
    EXPECT_TRUE(slice.StartsOver(taken));
    AppendSensorJournalContent(shown, taken, slice);
    EXPECT_EQ(Times(shown), (std::vector<std::uint32_t>{7}));

    state.Clear();
    // This slice has no records, yet appending it must empty the window rather than leave the old
    // content.
    AppendSensorJournalContent(shown, taken, state.SliceAfter(taken, 10));
    EXPECT_TRUE(shown.empty());
}

TEST(JournalSliceTest, TheMeasurementJournalSliceIsFilteredLikeItsWholeCopy) {
    MeJournalReadState state;
    ASSERT_TRUE(state.buffer.Reset(0, 3, 4));
    ModbusMeJournalRecord reading;
    reading.time = 10;
    reading.readings[0] = 0x41A00000;
    ModbusMeJournalRecord empty;  // time FFFFFFFF
    ModbusMeJournalRecord marked = reading;
    marked.time = 12;
    marked.flags = me_journal::kUpper1;
    state.buffer.Store(0, reading);
    state.buffer.Store(1, empty);
    state.buffer.Store(2, marked);
    JournalCursor taken;
    SensorMeJournalContent shown;

    // With true only the marked record is shown: the plain reading and the empty record are both
    // dropped, though the cursor passes them.
    AppendSensorMeJournalContent(shown, taken, state.SliceAfter(taken, 10), true);

    EXPECT_EQ(shown, CopySensorMeJournalContent(state.buffer, true));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].time, 12u);
    EXPECT_EQ(taken.taken, 3u) << "the cursor counts records taken, shown or not";
}

}  // namespace
}  // namespace kavrim::test
