// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/engine/JournalChunks.h"

namespace kavrim {
namespace {

// Runs the planner to the end, marking each chunk read, and lists the chunks as
// {lowest, highest}.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Plan(const JournalGeometry& geometry,
                                                          std::set<std::uint32_t> present = {}) {
    JournalChunkPlanner planner(geometry);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> chunks;
    while (const auto chunk =
               planner.Next([&](std::uint32_t i) { return present.count(i) != 0; })) {
        chunks.emplace_back(chunk->lowest, chunk->lowest + chunk->count - 1);
        for (std::uint32_t i = 0; i < chunk->count; ++i) {
            present.insert(chunk->lowest + i);
        }
        if (chunks.size() > 100000) {
            ADD_FAILURE() << "the planner does not end";
            break;
        }
    }
    return chunks;
}

using Chunks = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

struct PlanCase {
    const char* name;
    JournalGeometry geometry;
    Chunks expected;
};

class JournalChunkPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(JournalChunkPlanTest, ReadsNewestFirstInChunks) {
    EXPECT_EQ(Plan(GetParam().geometry), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Journals, JournalChunkPlanTest,
    ::testing::Values(
        // Oldest 1000, write position 5, capacity 1010: 0..4 first, then 1000..1009; the second
        // run stops above index 999.
        PlanCase{"Wrapped", {1000, 5, 1010, 12288, 15}, {{0, 4}, {1000, 1009}}},
        // 40 records from index 0.
        PlanCase{"FromZero", {0, 40, 12288, 12288, 15}, {{25, 39}, {10, 24}, {0, 9}}},
        PlanCase{"Empty", {7, 7, 100, 12288, 15}, {}},
        PlanCase{"OneRecord", {5, 6, 100, 12288, 15}, {{5, 5}}},
        // Write position 0: the newest record is the last slot of the ring.
        PlanCase{"WritePositionZero", {5, 0, 10, 12288, 15}, {{5, 9}}},
        // A full ring whose oldest is the write position.
        PlanCase{"MeasurementChunks", {0, 16, 32768, 32768, 7}, {{9, 15}, {2, 8}, {0, 1}}},
        // A chunk never spans two pages of the detector.
        PlanCase{
            "PageBoundary", {12280, 12295, 20000, 12288, 15}, {{12288, 12294}, {12280, 12287}}},
        // Indexes that describe no ring are not walked at all.
        PlanCase{"OldestBeyondCapacity", {200, 5, 100, 12288, 15}, {}},
        PlanCase{"WriteBeyondCapacity", {0, 101, 100, 12288, 15}, {}},
        PlanCase{"NoCapacity", {0, 0, 0, 12288, 15}, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(JournalChunkPlanner, SkipsRecordsAlreadyPresent) {
    const JournalGeometry geometry{0, 40, 100, 12288, 15};
    EXPECT_EQ(Plan(geometry, {39, 38, 20}), (Chunks{{23, 37}, {21, 22}, {5, 19}, {0, 4}}));
}

TEST(JournalGeometry, CountsRecordsAcrossTheWrap) {
    EXPECT_EQ((JournalGeometry{1000, 5, 1010, 0, 0}.RecordCount()), 15u);
    EXPECT_EQ((JournalGeometry{0, 40, 12288, 0, 0}.RecordCount()), 40u);
    EXPECT_EQ((JournalGeometry{3, 3, 10, 0, 0}.RecordCount()), 0u);
    EXPECT_EQ((JournalGeometry{3, 30, 10, 0, 0}.RecordCount()), 0u);
}

}  // namespace
}  // namespace kavrim
