// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "DetectorFixture.h"
#include "core/base/Clock.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim::sim {
namespace {

using namespace detector;
using test::DetectorFixture;
using test::Word;
using Bytes = std::vector<std::uint8_t>;

// The clear command on a virtual clock, so that the execution flag is seen set and then clear
// whatever the machine's speed.
class ClearCommandTest : public DetectorFixture {
  protected:
    // The clock can be given only after Start, when there is a detector to take it. From then on
    // the 300 ms of a clear pass only as a test advances the clock.
    void SetUp() override {
        Start(R"({"clear_duration_ms": 300})");
        WithDetector([this](SimDetector& d) { d.Model().Command().SetClock(clock); });
    }
    // The detector must not outlive the clock it was given.
    void TearDown() override { sim.Stop(); }

    // Oldest index, write position and capacity of the event journal, then the same three for the
    // measurement journal.
    std::vector<std::uint32_t> Indexes() {
        const Bytes image = ReadOk(kJournalIndexes, kJournalIndexesRegisters);
        std::vector<std::uint32_t> indexes;
        for (std::size_t i = 0; i < 6; ++i) {
            indexes.push_back(Word(image, i));
        }
        return indexes;
    }

    VirtualClock clock;
};

TEST_F(ClearCommandTest, EmptiesTheJournalsOfTheMaskAndFlagsItsWorkForAWhile) {
    ASSERT_EQ(Unlock(), 0);
    const std::vector<std::uint32_t> before = Indexes();
    // Equal indexes would mean an empty journal, and the clear below would then prove nothing.
    ASSERT_NE(before[0], before[1]);

    // Command code, a zero, the journal mask, and a last byte that reads back as the execution
    // flag.
    ASSERT_EQ(Write(kCommand, {kCommandClearJournals, 0, kJournalMaskEvents, 0}), 0);
    EXPECT_EQ(ReadOk(kCommand, kCommandRegisters),
              (Bytes{kCommandClearJournals, 0, kJournalMaskEvents, 1}));
    const std::vector<std::uint32_t> cleared = Indexes();
    EXPECT_EQ(cleared[0], before[1]) << "the oldest index moves up to the write position";
    EXPECT_EQ(cleared[1], before[1]);
    EXPECT_EQ(std::vector(cleared.begin() + 2, cleared.end()),
              std::vector(before.begin() + 2, before.end()))
        << "the measurement journal stays";

    // At 299 of 300 ms the flag must still be set; one more millisecond reaches the duration
    // exactly and clears it.
    clock.Advance(299);
    EXPECT_EQ(ReadOk(kCommand, kCommandRegisters)[3], 1);
    clock.Advance(1);
    EXPECT_EQ(ReadOk(kCommand, kCommandRegisters),
              (Bytes{kCommandClearJournals, 0, kJournalMaskEvents, 0}));

    ASSERT_EQ(Write(kCommand,
                    {kCommandClearJournals, 0, kJournalMaskEvents | kJournalMaskMeasurements, 0}),
              0);
    const std::vector<std::uint32_t> both = Indexes();
    EXPECT_EQ(both[3], both[4]);
    EXPECT_EQ(both[0], both[1]);
}

TEST_F(ClearCommandTest, RefusesOtherCommandsAndWritesWhileLocked) {
    EXPECT_EQ(Write(kCommand, {kCommandClearJournals, 0, 1, 0}), kExceptionIllegalFunction);
    ASSERT_EQ(Unlock(), 0);
    // Unlocked now, so the content decides: each write spoils one byte, first the command code,
    // then the zero after it, then the mask.
    EXPECT_EQ(Write(kCommand, {4, 0, 1, 0}), kExceptionIllegalValue);
    EXPECT_EQ(Write(kCommand, {kCommandClearJournals, 1, 1, 0}), kExceptionIllegalValue);
    EXPECT_EQ(Write(kCommand, {kCommandClearJournals, 0, 4, 0}), kExceptionIllegalValue);
    // Four zero bytes show that no refused command was stored or flagged as running; the unequal
    // indexes below show that both journals kept their records.
    EXPECT_EQ(ReadOk(kCommand, kCommandRegisters), Bytes(4, 0));
    const std::vector<std::uint32_t> indexes = Indexes();
    EXPECT_NE(indexes[0], indexes[1]);
    EXPECT_NE(indexes[3], indexes[4]);
}

}  // namespace
}  // namespace kavrim::sim
