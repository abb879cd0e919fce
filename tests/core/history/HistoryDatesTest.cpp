// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/history/HistoryDates.h"
#include "core/history/SnapshotRows.h"
#include "core/history/VerificationDue.h"

namespace kavrim::test {
namespace {

// Checks the date arithmetic, the verification state derived from it and the rows shown for a
// device snapshot, on values built in memory without a history file. The due dates rest on the
// same AddDays that the first test checks at the ends of months and years. CalendarDate is written
// day, month, year throughout, the reverse of the ISO text.
TEST(HistoryDates, IsoDatesAndDays) {
    // The parser wants fixed widths and a date that exists: 29 February passes in 2028, a leap
    // year, and not in 2027, and a month of one digit is refused.
    for (const auto& [text, date] :
         std::vector<std::pair<const char*, std::optional<CalendarDate>>>{
             {"2026-12-14", CalendarDate{14, 12, 2026}},
             {"2028-02-29", CalendarDate{29, 2, 2028}},
             {"2027-02-29", std::nullopt},
             {"2026-13-01", std::nullopt},
             {"2026-1-01", std::nullopt},
             {"14.12.2026", std::nullopt},
             {"", std::nullopt}}) {
        EXPECT_EQ(ParseIsoDate(text), date) << text;
    }
    EXPECT_EQ(IsoDateText({5, 3, 2027}), "2027-03-05");
    EXPECT_EQ(AddDays({31, 12, 2026}, 1), (CalendarDate{1, 1, 2027}));
    EXPECT_EQ(AddDays({1, 3, 2028}, -1), (CalendarDate{29, 2, 2028}));
    EXPECT_EQ(DaysBetween({1, 1, 2026}, {1, 1, 2027}), 365);
    // The result is signed: the second date minus the first.
    EXPECT_EQ(DaysBetween({2, 1, 2026}, {1, 1, 2026}), -1);
}

// Verification due a year after the verification date: marked from 30 days before, overdue
// the day after.
TEST(VerificationDue, DueSoonAndOverdue) {
    HistoryDetector detector;
    // Without a verification date there is nothing to count from.
    EXPECT_EQ(VerificationDueOf(detector, 365, 1'767'225'600).state, DueState::kUnknown);
    detector.verificationDate = 1'767'225'600;  // 01.01.2026 (UTC midnight)
    // The due day is counted from the local day, so the expectations hold in whatever zone the
    // test runs.
    const CalendarDate due = AddDays(LocalDayOf(*detector.verificationDate), 365);
    // Noon keeps the moment well away from both ends of the local day.
    const auto at = [](const CalendarDate& day) { return LocalDayRange(day).first + 12 * 3600; };
    // Both ends of the warning period belong to it: for a due day of 1 January 2027 it starts on 2
    // December 2026, and the due day itself is not yet overdue.
    for (const auto& [day, state] :
         std::vector<std::pair<CalendarDate, DueState>>{{AddDays(due, -31), DueState::kInTime},
                                                        {AddDays(due, -30), DueState::kDueSoon},
                                                        {due, DueState::kDueSoon},
                                                        {AddDays(due, 1), DueState::kOverdue}}) {
        const VerificationDue result = VerificationDueOf(detector, 365, at(day));
        EXPECT_EQ(result.state, state) << IsoDateText(day);
        EXPECT_EQ(result.due, due);
    }
}

TEST(SnapshotRows, TheDeviceGridsTextsWithTheDetectorsIdentity) {
    HistoryDetector detector;
    detector.serial = "00012345";
    detector.verificationDate = 1'767'225'600;
    const std::vector<SnapshotRow> rows =
        SnapshotRows("[Device]\nWiFiPass=secret12\nDevicePort=1502\n", detector);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows.front().group);
    // The rows are searched as a whole, so the test does not depend on where a row stands or how
    // it is labelled.
    bool serialShown = false;
    bool portShown = false;
    for (const SnapshotRow& row : rows) {
        // The password from the snapshot must not turn up in a row's value, not even as part of a
        // longer text.
        EXPECT_EQ(row.value.find("secret12"), std::string::npos) << row.label;
        // The snapshot text holds no serial, so this value can come from the detector alone, with
        // its leading zeros kept.
        serialShown = serialShown || row.value == "00012345";
        portShown = portShown || row.value == "1502";
    }
    EXPECT_TRUE(serialShown);
    EXPECT_TRUE(portShown);
}

}  // namespace
}  // namespace kavrim::test
