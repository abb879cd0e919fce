// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "core/journals/EventMessages.h"
#include "core/journals/JournalRecords.h"
#include "sim/ChannelRecords.h"
#include "sim/DetectorModel.h"
#include "sim/EventJournalFiller.h"
#include "sim/SimDetector.h"

namespace kavrim::sim {
namespace {

using namespace me_journal;

// In seconds, the unit of the record times it is compared with. SetupAt multiplies it by 1000 for
// fixedTimeMs.
constexpr std::int64_t kNow = 1'718'000'000;

// A fixed clock makes the journals repeatable and gives the tests an upper bound for record times.
DetectorSetup SetupAt(std::int64_t now) {
    DetectorSetup setup;
    setup.fixedTimeMs = now * 1000;
    setup.devicePassword = "";
    return setup;
}

// Walks the ring from its oldest record for Count() steps, so the result is in logging order and
// not in index order. The modulo carries the walk past the end: with capacity 1010 and oldest
// 1000, step 10 reads index 0. The decoded value is dereferenced at once, so each held index must
// contain a decodable record.
std::vector<ModbusJournalRecord> Events(SimDetector& detector) {
    const JournalRing& ring = detector.Model().EventJournal();
    std::vector<ModbusJournalRecord> records;
    for (std::uint32_t i = 0; i < ring.Count(); ++i) {
        records.push_back(*DecodeJournalRecord(ring.Record((ring.Oldest() + i) % ring.Capacity())));
    }
    return records;
}

// The same walk as in Events over the measurement journal. The two halves of one instant come out
// next to each other, lower channels first, which the pairwise checks below depend on.
std::vector<ModbusMeJournalRecord> Measurements(SimDetector& detector) {
    const JournalRing& ring = detector.Model().MeJournal();
    std::vector<ModbusMeJournalRecord> records;
    for (std::uint32_t i = 0; i < ring.Count(); ++i) {
        records.push_back(
            *DecodeMeJournalRecord(ring.Record((ring.Oldest() + i) % ring.Capacity())));
    }
    return records;
}

// Takes the journal a detector fills by default when it is constructed. Equal times are allowed
// between neighbours, because several events may share one second.
TEST(EventJournalFillerTest, HoldsEveryEventCodeAndSettingInRisingTime) {
    SimDetector detector(SetupAt(kNow));
    const std::vector<ModbusJournalRecord> events = Events(detector);
    ASSERT_EQ(events.size(), 300u);
    std::set<std::uint32_t> codes;
    std::set<std::uint32_t> settings;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ModbusJournalRecord& event = events[i];
        codes.insert(event.code);
        if (event.code == kEventSettingChanged) {
            settings.insert(event.p1);
        }
        EXPECT_NE(EventJournalMessage(event), "?") << "record " << i << " code " << event.code;
        EXPECT_LE(event.time, kNow);
        if (i > 0) {
            EXPECT_LE(events[i - 1].time, event.time) << "record " << i;
        }
        if (event.code == kEventPowerOff) {
            EXPECT_LT(event.p1, event.time) << "the power went before the detector came back";
        }
    }
    EXPECT_EQ(codes, (std::set<std::uint32_t>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}));
    // Setting numbers are unsigned, so 41 different ones with 40 as the largest can only be 0 to
    // 40 without a gap.
    EXPECT_EQ(settings.size(), 41u);
    EXPECT_EQ(*settings.rbegin(), 40u);
    // The settings carry the detector's values: the time zone of its common block.
    for (const ModbusJournalRecord& event : events) {
        // Setting 27 lies within the 0 to 40 checked above, so this branch is reached and the loop
        // does not pass for lack of a match.
        if (event.code == kEventSettingChanged && event.p1 == 27) {
            EXPECT_EQ(static_cast<std::int32_t>(event.p2), 10800);
        }
    }
}

// Calls MakeEventJournal directly, with the blocks and channels of a detector as sources, so the
// length is not tied to that detector's own ring.
TEST(EventJournalFillerTest, ALongJournalStaysInThePastAndInOrder) {
    SimDetector detector(SetupAt(kNow));
    const EventJournalSources sources{detector.Model().Blocks(), detector.Model().Channels(), 1,
                                      kNow};
    const std::vector<ModbusJournalRecord> events = MakeEventJournal(50'000, sources);
    ASSERT_EQ(events.size(), 50'000u);
    // A limit on how far back the times may reach: 11 * 365 * 86400 is 346,896,000 seconds, which
    // leaves under 7,000 seconds per record on average for 50,000 records.
    EXPECT_GT(events.front().time, kNow - 11 * 365 * 86400);
    for (std::size_t i = 1; i < events.size(); ++i) {
        ASSERT_LE(events[i - 1].time, events[i].time) << "record " << i;
    }
}

TEST(MeJournalFillerTest, StoresEachInstantOfFiveChannelsAsTwoRecords) {
    SimDetector detector(SetupAt(kNow));
    const std::vector<ModbusMeJournalRecord> records = Measurements(detector);
    ASSERT_EQ(records.size(), 400u);
    const ChannelSetups& channels = detector.Model().Channels().Channels();
    // These counters show that the journal contains each kind of record at least once. Without
    // them the checks inside the loop could pass on data that never has a reading missing or a
    // threshold mark set.
    int withoutReadings = 0;
    int glonass = 0;
    int otherSystems = 0;
    int withoutPosition = 0;
    int marked = 0;
    for (std::size_t i = 0; i + 1 < records.size(); i += 2) {
        const ModbusMeJournalRecord& first = records[i];
        const ModbusMeJournalRecord& second = records[i + 1];
        ASSERT_EQ(first.time, second.time) << "record " << i;
        ASSERT_FALSE(HoldsChannels5To8(first));
        ASSERT_TRUE(HoldsChannels5To8(second));
        // Strictly less, unlike the event journal: an equal time means two halves of one instant,
        // so the previous pair must be older.
        if (i > 0) {
            EXPECT_LT(records[i - 1].time, first.time);
        }
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(SlotUnitCode(first, slot),
                      layout::LoadField(channels[static_cast<std::size_t>(slot)].record,
                                        layout::channel_record::kDisplayUnit));
            // Channel k's reading is judged against channel k's thresholds.
            if (const std::optional<float> reading = Reading(first, slot)) {
                // Judges the stored reading again from the channel's own record, so marks stored
                // in the wrong slot show up as a difference.
                const ChannelSample judged =
                    JudgeValue(channels[static_cast<std::size_t>(slot)].record, *reading);
                EXPECT_EQ(ThresholdMarks(first, slot), judged.marks);
            }
        }
        // Slot 0 of the second record is the fifth channel, index 4 in the setups.
        EXPECT_EQ(SlotUnitCode(second, 0),
                  layout::LoadField(channels[4].record, layout::channel_record::kDisplayUnit));
        EXPECT_FALSE(Reading(second, 1).has_value()) << "only five channels are polled";
        withoutReadings += !HasAnyReading(first) ? 1 : 0;
        marked += HasAnyThresholdMark(first) ? 1 : 0;
        if (first.latitude == kAbsentWord) {
            ++withoutPosition;
        } else {
            (PositionFromGlonass(first) ? glonass : otherSystems)++;
        }
    }
    EXPECT_GT(withoutReadings, 0) << "the sensors warm up after switching on";
    EXPECT_GT(withoutPosition, 0) << "the receiver needs a while for its first fix";
    EXPECT_GT(glonass, 0);
    EXPECT_GT(otherSystems, 0);
    EXPECT_GT(marked, 0);
    EXPECT_LE(records.back().time, kNow);
}

// With four channels a record holds a whole instant, so 41 records are 41 instants. With five,
// each instant needs two, and 41 records are 20 whole instants plus one half.
TEST(MeJournalFillerTest, FourChannelsTakeOneRecordAndAnOddCountSplitsTheOldestInstant) {
    DetectorSetup four = SetupAt(kNow);
    four.common.push_back({0, {0b1111, 0, 0, 0}});
    four.meJournal = {32768, 0, 41};
    SimDetector fourChannels(four);
    const std::vector<ModbusMeJournalRecord> single = Measurements(fourChannels);
    ASSERT_EQ(single.size(), 41u);
    for (const ModbusMeJournalRecord& record : single) {
        EXPECT_FALSE(HoldsChannels5To8(record));
    }

    DetectorSetup five = SetupAt(kNow);
    five.meJournal = {32768, 0, 41};
    SimDetector fiveChannels(five);
    const std::vector<ModbusMeJournalRecord> pairs = Measurements(fiveChannels);
    ASSERT_EQ(pairs.size(), 41u);
    // The journal is cut at its old end, so the half left over is the later one of the oldest
    // instant, and pairs[1] already starts the next instant.
    EXPECT_TRUE(HoldsChannels5To8(pairs.front())) << "its first half was overwritten";
    EXPECT_LT(pairs.front().time, pairs[1].time);
}

// The clock and the other settings are the same in all three detectors, so the seed alone accounts
// for a difference.
TEST(JournalFillerTest, TheSameSeedGivesTheSameJournals) {
    SimDetector one(SetupAt(kNow));
    SimDetector again(SetupAt(kNow));
    DetectorSetup otherSeed = SetupAt(kNow);
    otherSeed.seed = 2;
    SimDetector other(otherSeed);
    EXPECT_EQ(Events(one), Events(again));
    EXPECT_EQ(Measurements(one), Measurements(again));
    EXPECT_NE(Events(one), Events(other));
    EXPECT_NE(Measurements(one), Measurements(other));
}

}  // namespace
}  // namespace kavrim::sim
