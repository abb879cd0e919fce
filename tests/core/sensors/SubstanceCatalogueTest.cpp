// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/sensors/AlarmThresholds.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"

namespace kavrim {
namespace {

// Pins down the look-up tables for units, substances, measuring ranges and default alarm
// thresholds. Substances and ranges are addressed by zero-based numbers; a range leads to a unit
// code, and that code to the identifier and display text. Numbers outside the tables are part of
// the contract and give fallbacks such as "?", zero or false. Most tests walk a local table of
// cases, with a trace message naming the row, while one loops over the whole catalogue to check
// its rules.
TEST(UnitCatalogueTest, IdentifiersAndDisplayTextsWithFallback) {
    struct Case {
        int code;
        const char* identifier;
        const char* display;
    };
    const Case cases[] = {
        {0, "percentV", "%об."}, {1, "mgm3", "мг/м3"}, {2, "gm3", "г/м3"}, {3, "ppm", "ppm"},
        {4, "LEL", "%НКПР"},     {5, "?", "?"},        {-1, "?", "?"},     {1000, "?", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(UnitIdentifier(c.code), c.identifier);
        EXPECT_EQ(UnitDisplayText(c.code), c.display);
    }
}

TEST(UnitCatalogueTest, UnitsAllowedBySubstanceClass) {
    constexpr int kCh4 = 7, kCo = 14, kHe = 5, kO2 = 6, kBenzine = 27;
    struct Case {
        int substance;
        int unit;
        bool allowed;
    };
    // The answer depends on the pair: LEL is allowed for substance 7 but not for 14. The last four
    // rows put one number outside its table while the other stays valid, so both arguments need
    // their own bounds check.
    const Case cases[] = {
        {kCh4, kUnitLel, true},      {kCo, kUnitLel, false},
        {kCo, kUnitPpm, true},       {kHe, kUnitPercentVolume, true},
        {kHe, kUnitMgPerM3, false},  {kHe, kUnitPpm, false},
        {kO2, kUnitPpm, true},       {kO2, kUnitGPerM3, false},
        {kBenzine, kUnitLel, true},  {kBenzine, kUnitPpm, false},
        {kCh4, kUnitNone, false},    {kCh4, -1, false},
        {kSubstanceCount, 0, false}, {-1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "substance " << c.substance << " unit " << c.unit);
        EXPECT_EQ(UnitAllowed(c.substance, c.unit), c.allowed);
    }
}

TEST(SubstanceCatalogueTest, SubstanceLookUpsWithFallback) {
    EXPECT_EQ(AnalyteLabel(0), "NO2 (10102-44-0)");
    EXPECT_EQ(AnalyteLabel(30), "Oil (110-54-3)");
    // 30 is the last substance and 31 the first number past the end. The label is built from
    // formula and CAS number, so both parts fall back.
    EXPECT_EQ(AnalyteLabel(31), "? (?)");
    EXPECT_EQ(AnalyteLabel(-1), "? (?)");
    EXPECT_EQ(SubstanceFormula(20), "i-C4H10");
    EXPECT_EQ(SubstanceCas(12), "74-98-6");
    EXPECT_EQ(SubstanceFormula(31), "?");
    EXPECT_EQ(SubstanceCas(31), "?");
    EXPECT_EQ(RangeCount(4), 1);
    EXPECT_EQ(RangeCount(7), 4);
    EXPECT_EQ(RangeCount(31), 0);
    EXPECT_EQ(RangeCount(-1), 0);
}

TEST(SubstanceCatalogueTest, RangeLookUps) {
    struct Case {
        int substance;
        int range;
        const char* name;
        int unit;
        RangeLimits limits;
    };
    // The range name is stored text and cannot be computed from the index: range 1 of substance 9
    // is called "4". Thresholds of -1, as for "O2@H2", mark a range without alarms, which the
    // alarm test below confirms for the same range.
    const Case cases[] = {
        {0, 1, "2", kUnitMgPerM3, {0, 32, 2, 10}},
        {3, 3, "4", kUnitLel, {0, 100, 10, 20}},
        {6, 3, "O2@H2", kUnitPercentVolume, {0, 1.6f, -1, -1}},
        {7, 1, "2", kUnitPercentVolume, {0, 5, 0.44f, 0.88f}},
        {7, 3, "4", kUnitLel, {0, 114, 10, 20}},
        {9, 1, "4", kUnitLel, {0, 100, 10, 20}},
        {12, 0, "1", kUnitMgPerM3, {0, 3200, 300, 900}},
        {17, 1, "2", kUnitPercentVolume, {0, 1.55f, 0.31f, 0.62f}},
        {28, 0, "1", kUnitLel, {0, 100, 0.07f, 0.14f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "substance " << c.substance << " range " << c.range);
        EXPECT_EQ(RangeName(c.substance, c.range), c.name);
        EXPECT_EQ(RangeUnitCode(c.substance, c.range), c.unit);
        EXPECT_EQ(RangeUnitIdentifier(c.substance, c.range), UnitIdentifier(c.unit));
        EXPECT_EQ(RangeUnitDisplayText(c.substance, c.range), UnitDisplayText(c.unit));
        const RangeLimits limits = RangeLimitsOf(c.substance, c.range);
        // The comparison is exact, but both sides are RangeLimits, so a constant such as 0.44f has
        // the same type on each side.
        EXPECT_EQ(limits.lower, c.limits.lower);
        EXPECT_EQ(limits.upper, c.limits.upper);
        EXPECT_EQ(limits.threshold1, c.limits.threshold1);
        EXPECT_EQ(limits.threshold2, c.limits.threshold2);
    }
}

TEST(SubstanceCatalogueTest, RangeOutsideTheSubstanceGivesFallbacks) {
    struct Case {
        int substance;
        int range;
    };
    // NO2 has three ranges; 5 is past the largest range table; 31 is past the substances.
    const Case cases[] = {{0, 3}, {0, 4}, {0, 5}, {0, -1}, {31, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "substance " << c.substance << " range " << c.range);
        EXPECT_EQ(RangeName(c.substance, c.range), "?");
        EXPECT_EQ(RangeUnitCode(c.substance, c.range), kUnitNone);
        EXPECT_EQ(RangeUnitIdentifier(c.substance, c.range), "?");
        EXPECT_EQ(RangeUnitDisplayText(c.substance, c.range), "?");
        const RangeLimits limits = RangeLimitsOf(c.substance, c.range);
        // All-zero limits describe an empty range, lower equal to upper, which the consistency
        // test below rules out for every real range.
        EXPECT_EQ(limits.lower, 0);
        EXPECT_EQ(limits.upper, 0);
        EXPECT_EQ(limits.threshold1, 0);
        EXPECT_EQ(limits.threshold2, 0);
    }
}

// A range in a unit its own substance may not use could never be written to a sensor.
TEST(SubstanceCatalogueTest, EveryRangeIsConsistentWithItsSubstance) {
    for (int substance = 0; substance < kSubstanceCount; ++substance) {
        SCOPED_TRACE(SubstanceFormula(substance));
        // These two stop the test at once, while the checks inside the loop let the remaining
        // ranges be examined too.
        ASSERT_GE(RangeCount(substance), 1);
        ASSERT_LE(RangeCount(substance), 4);
        for (int range = 0; range < RangeCount(substance); ++range) {
            EXPECT_NE(RangeName(substance, range), "?");
            EXPECT_TRUE(UnitAllowed(substance, RangeUnitCode(substance, range)));
            const RangeLimits limits = RangeLimitsOf(substance, range);
            EXPECT_LT(limits.lower, limits.upper);
            // Thresholds are held only against the upper limit: "O2@H2" has -1 with a lower limit
            // of 0, so a check against the lower one would fail.
            EXPECT_LE(limits.threshold1, limits.upper);
            EXPECT_LE(limits.threshold2, limits.upper);
        }
    }
}

TEST(AlarmThresholdCatalogueTest, DefaultsFollowTheOxygenRule) {
    struct Case {
        const char* what;
        int substance;
        int range;
        AlarmThresholds expected;
    };
    // For CH4 range 2 the thresholds 0.44 and 0.88 of the catalogue become the first and second
    // upper alarm. O2 range 2 instead gets one upper alarm at 23 and one lower at 18. The range in
    // a row is an index, so "range 2" is 1, and 4 is the first index past the four ranges of CH4.
    const Case cases[] = {
        {"CH4 range 2 alarms upwards", 7, 1, {0.44f, 0.88f, {}, {}}},
        {"O2 range 2 alarms both ways", 6, 1, {23.0f, {}, 18.0f, {}}},
        {"O2 range without thresholds", 6, 0, {}},
        {"O2@H2 follows the common rule", 6, 3, {}},
        {"NO2 range 1 has none", 0, 0, {}},
        {"unknown substance", 31, 0, {}},
        {"unknown range", 7, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AlarmThresholds thresholds = DefaultAlarmThresholds(c.substance, c.range);
        EXPECT_EQ(thresholds.upper1, c.expected.upper1);
        EXPECT_EQ(thresholds.upper2, c.expected.upper2);
        EXPECT_EQ(thresholds.lower1, c.expected.lower1);
        EXPECT_EQ(thresholds.lower2, c.expected.lower2);
    }
}

}  // namespace
}  // namespace kavrim
