// SPDX-License-Identifier: GPL-3.0-or-later
// Which records a journal read that continues an earlier whole read takes.
#include <gtest/gtest.h>

#include "core/engine/JournalContinuationPlan.h"

namespace kavrim::test {
namespace {

// Checks how much of a ring journal has to be read again when an earlier whole read is known. Ring
// describes the journal now and Before what the earlier read saw; PlanContinuation compares the
// two with the serial and gives a record count and an anchor, or nothing when the whole ring must
// be read. The second test covers IsAmongNewest, which tells whether an index lies among the last
// records before the write position.
JournalGeometry Ring(std::uint32_t oldest, std::uint32_t write, std::uint32_t capacity) {
    return {oldest, write, capacity, 256, 15};
}

// The default serial equals the one most cases pass as current, so such a case differs only in its
// indexes.
JournalContinuation Before(std::uint32_t oldest, std::uint32_t write, std::uint32_t capacity,
                           std::string serial = "00000042") {
    JournalContinuation before;
    before.serial = std::move(serial);
    before.oldest = oldest;
    before.write = write;
    before.capacity = capacity;
    return before;
}

TEST(JournalContinuationPlanTest, ReadsTheNewRecordsAndTheEarlierNewestOrTheWholeRing) {
    struct Case {
        const char* name;
        JournalGeometry now;
        JournalContinuation before;
        std::string serial;
        std::optional<std::uint32_t> records;  // nullopt: the whole ring
        // Index of the newest record of the earlier read, one before its write position; nullopt
        // too when that read found an empty journal.
        std::optional<std::uint32_t> anchor;
    };
    // The count includes the anchor. "five new": write went from 10 to 15, so 10..14 plus the
    // anchor 9 make 6. Across the wrap, write 98 to 3 adds 98, 99, 0, 1 and 2 to the anchor 97,
    // again 6.
    const Case cases[] = {
        {"nothing new", Ring(0, 10, 100), Before(0, 10, 100), "00000042", 1, 9},
        {"five new", Ring(0, 15, 100), Before(0, 10, 100), "00000042", 6, 9},
        {"full ring, new ones push the oldest out", Ring(15, 14, 100), Before(11, 10, 100),
         "00000042", 5, 9},
        {"writing wrapped past index 0", Ring(0, 3, 100), Before(0, 98, 100), "00000042",
         std::nullopt, std::nullopt},
        {"full ring wrapped past index 0", Ring(4, 3, 100), Before(99, 98, 100), "00000042", 6, 97},
        {"empty before", Ring(5, 8, 100), Before(5, 5, 100), "00000042", 3, std::nullopt},
        {"cleared since", Ring(15, 15, 100), Before(0, 10, 100), "00000042", std::nullopt,
         std::nullopt},
        {"cleared and written since", Ring(12, 15, 100), Before(0, 10, 100), "00000042",
         std::nullopt, std::nullopt},
        {"another detector", Ring(0, 15, 100), Before(0, 10, 100), "00000043", std::nullopt,
         std::nullopt},
        {"serial not read", Ring(0, 15, 100), Before(0, 10, 100), "", std::nullopt, std::nullopt},
        {"another capacity", Ring(0, 15, 200), Before(0, 10, 100), "00000042", std::nullopt,
         std::nullopt},
        {"nonsense before", Ring(0, 15, 100), Before(0, 100, 100), "00000042", std::nullopt,
         std::nullopt},
        {"the earlier newest overwritten", Ring(11, 10, 100), Before(11, 10, 100, "00000042"),
         "00000042", 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = PlanContinuation(c.now, c.before, c.serial);
        // Must stop here on a mismatch: c.records is dereferenced below whenever a plan exists.
        ASSERT_EQ(plan.has_value(), c.records.has_value());
        if (plan) {
            EXPECT_EQ(plan->records, *c.records);
            EXPECT_EQ(plan->anchor, c.anchor);
        }
    }
}

TEST(JournalContinuationPlanTest, TheNewestRecordsRunBackFromTheWritePosition) {
    // The ring holds 98, 99, 0 and 1, so the newest three are 1, 0 and 99. 98 is the fourth, 2 is
    // the write position itself and 100 lies outside the capacity.
    const JournalGeometry ring = Ring(98, 2, 100);
    EXPECT_TRUE(IsAmongNewest(ring, 1, 3));
    EXPECT_TRUE(IsAmongNewest(ring, 0, 3));
    EXPECT_TRUE(IsAmongNewest(ring, 99, 3));
    EXPECT_FALSE(IsAmongNewest(ring, 98, 3));
    EXPECT_FALSE(IsAmongNewest(ring, 2, 3));
    EXPECT_FALSE(IsAmongNewest(ring, 100, 3));
}

}  // namespace
}  // namespace kavrim::test
