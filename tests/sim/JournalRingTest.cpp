// SPDX-License-Identifier: GPL-3.0-or-later
// A journal ring that the detector goes on logging into.
#include <gtest/gtest.h>

#include <vector>

#include "sim/JournalRing.h"

namespace kavrim::sim {
namespace {

std::vector<std::uint8_t> Record(std::uint8_t value) {
    return {value, value};
}

TEST(JournalRingTest, AppendedRecordsGoToTheWritePositionAndAFullRingDropsItsOldest) {
    JournalRing ring(2);
    ASSERT_TRUE(ring.Assign(4, 2, 3, {1, 1}));  // one record at index 2
    ASSERT_TRUE(ring.Append(Record(2)));        // index 3
    ASSERT_TRUE(ring.Append(Record(3)));        // index 0: the ring holds three, full
    EXPECT_EQ(ring.Count(), 3u);
    EXPECT_EQ(ring.Write(), 1u);
    ASSERT_TRUE(ring.Append(Record(4)));  // index 1, over nothing; index 2 (the oldest) goes
    EXPECT_EQ(ring.Count(), 3u);
    EXPECT_EQ(ring.Oldest(), 3u);
    EXPECT_EQ(ring.Write(), 2u);
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> expected = {{3, 2}, {0, 3}, {1, 4}};
    for (const auto& [index, value] : expected) {
        const auto record = ring.Record(index);
        ASSERT_EQ(record.size(), 2u) << index;
        EXPECT_EQ(record[0], value) << index;
    }
    EXPECT_TRUE(ring.Record(2).empty());
    EXPECT_FALSE(ring.Append(std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace kavrim::sim
