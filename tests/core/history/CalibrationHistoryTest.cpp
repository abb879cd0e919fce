// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "core/history/HistorySensitivity.h"
#include "core/history/ServiceHistory.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {
namespace {

// Records calibrations in a ServiceHistory on a database file and reads them back by id, through a
// CalibrationQuery and as the list of sensors due. The fixture opens the store before a test body
// runs, and the bodies use it without checking the pointer again. Times are seconds counted from
// one base moment, so day arithmetic is plain addition. The sensitivity test needs no store: it
// hands SensitivityOver a vector built in memory, in the order in which the store returns its
// records.
constexpr HistoryTime kDay = 24 * 60 * 60;
constexpr HistoryTime kT0 = 1'767'225'600;

// An empty serial and an absent optional each leave that filter off, so Query("") selects the
// whole history. The bounds are half-open: a calibration exactly at from is selected, one exactly
// at to is not.
CalibrationQuery Query(std::string serial, std::optional<HistoryTime> from = std::nullopt,
                       std::optional<HistoryTime> to = std::nullopt,
                       std::optional<int> channel = std::nullopt) {
    CalibrationQuery query;
    query.detectorSerial = std::move(serial);
    query.from = from;
    query.to = to;
    query.channel = channel;
    return query;
}

class CalibrationHistoryTest : public TemporaryFolderTest {
  protected:
    void SetUp() override {
        std::string error;
        history_ = ServiceHistory::Open(dir_ / "h.sqlite", error);
        // A fatal failure in SetUp keeps the test body from running, which is why the bodies may
        // dereference history_ at once.
        ASSERT_TRUE(history_) << error;
    }
    std::unique_ptr<ServiceHistory> history_;
};

TEST_F(CalibrationHistoryTest, BothSidesAreKeptAndTheAsLeftConcentrationCanComeLater) {
    const CalibrationSide found{1.5, {{"V1", 0.12}, {"C1", 0.0}}};
    // The concentration is absent, not zero, and the store must keep that difference; C1 at 0.0
    // beside it is a given value.
    const CalibrationSide left{std::nullopt, {{"V1", 0.10}, {"C1", 0.0}}};
    const auto id = history_->RecordCalibration(SampleCalibration("42", "C1", kT0, found, left));
    ASSERT_TRUE(id) << history_->LastError();
    auto stored = history_->FindCalibration(*id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->asFound, found);
    EXPECT_EQ(stored->asLeft, left);
    EXPECT_EQ(stored->technician, "Петров");

    // The call takes a whole side, so the completed one starts as a copy of left and keeps its
    // voltages.
    CalibrationSide completed = left;
    completed.concentration = 0.02;
    ASSERT_TRUE(history_->SetCalibrationAsLeft(*id, completed));
    stored = history_->FindCalibration(*id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->asLeft, completed);
    // A single row exists here, so this id matches nothing. The call must report that and not
    // create a row; the count of two further down would show an extra one.
    EXPECT_FALSE(history_->SetCalibrationAsLeft(*id + 100, completed));

    CalibrationRecord failed = SampleCalibration("42", "C2", kT0 + 1);
    failed.ok = false;
    failed.failure = "no answer";
    // SampleCalibration fills both sides even when none are passed, with empty but present values.
    // They have to be reset to be stored as not given.
    failed.asFound.reset();
    failed.asLeft.reset();
    ASSERT_TRUE(history_->RecordCalibration(failed));
    const auto all = history_->Calibrations();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].point, "C2");  // newest first
    EXPECT_FALSE(all[0].ok);
    EXPECT_EQ(all[0].failure, "no answer");
    EXPECT_FALSE(all[0].asFound);
    EXPECT_FALSE(all[0].asLeft);
}

TEST_F(CalibrationHistoryTest, QueriesSelectByDetectorDayAndChannel) {
    ASSERT_TRUE(history_->RecordCalibration(SampleCalibration("42", "C1", kT0)));
    ASSERT_TRUE(history_->RecordCalibration(SampleCalibration("42", "C2", kT0 + kDay)));
    // Ten seconds after the 42/C2 calibration: still within the same day, but late enough to give
    // the two a definite newest-first order.
    auto other = SampleCalibration("43", "C1", kT0 + kDay + 10);
    other.channel = 3;
    ASSERT_TRUE(history_->RecordCalibration(other));

    struct Case {
        const char* name;
        CalibrationQuery query;
        std::vector<std::string> points;  // "serial/point", newest first
    };
    // The calibration 42/C2 lies exactly on kT0 + kDay. It is in the "one day" case, where that is
    // the lower bound, and out of the "before a day" case, where it is the upper one.
    const Case cases[] = {
        {"all", Query(""), {"43/C1", "42/C2", "42/C1"}},
        {"one detector", Query("42"), {"42/C2", "42/C1"}},
        {"one day", Query("", kT0 + kDay, kT0 + 2 * kDay), {"43/C1", "42/C2"}},
        {"before a day", Query("", std::nullopt, kT0 + kDay), {"42/C1"}},
        {"one channel", Query("", std::nullopt, std::nullopt, 3), {"43/C1"}},
        {"unknown detector", Query("99"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> points;
        for (const auto& calibration : history_->Calibrations(c.query)) {
            points.push_back(calibration.detectorSerial + "/" + calibration.point);
        }
        // Comparing whole vectors checks the order as well as the selection.
        EXPECT_EQ(points, c.points);
    }
}

TEST_F(CalibrationHistoryTest, ASensorIsDueWhenItsLastGoodCalibrationIsOlderThanTheInterval) {
    // Sensor A: calibrated 170 days ago; sensor B (channel 2): 10 days ago, and a failed
    // attempt yesterday that does not count; sensor C: only a failed calibration.
    ASSERT_TRUE(history_->RecordCalibration(SampleCalibration("42", "C1", kT0 - 170 * kDay)));
    auto b = SampleCalibration("42", "C1", kT0 - 10 * kDay);
    b.channel = 2;
    ASSERT_TRUE(history_->RecordCalibration(b));
    // The same record is stored again as a failure one day ago. If it counted, B would be due in
    // 179 days and drop out of the 175-day list below.
    b.time = kT0 - kDay;
    b.ok = false;
    ASSERT_TRUE(history_->RecordCalibration(b));
    // If this failure counted, C would have been due 220 days ago and would appear even in the
    // list with no days ahead.
    auto c = SampleCalibration("42", "C1", kT0 - 400 * kDay);
    c.channel = 3;
    c.ok = false;
    ASSERT_TRUE(history_->RecordCalibration(c));

    // A was calibrated 170 days ago at an interval of 180, so it is due in 10 days: outside a
    // window of 0 days, inside one of 14.
    EXPECT_TRUE(history_->CalibrationsDue(kT0, 180, 0).empty());
    const auto within14 = history_->CalibrationsDue(kT0, 180, 14);
    ASSERT_EQ(within14.size(), 1u);
    EXPECT_EQ(within14[0].channel, 1);
    EXPECT_EQ(within14[0].due, kT0 + 10 * kDay);
    // B's good calibration 10 days ago makes it due in 170 days, which the 175-day window takes in
    // beside A.
    EXPECT_EQ(history_->CalibrationsDue(kT0, 180, 175).size(), 2u);
    EXPECT_EQ(history_->CalibrationsDue(kT0, 180, 175)[0].channel, 1);  // soonest due first
}

TEST(SensitivityTest, FollowsThePointValuesOverTheCalibrations) {
    // The two lambdas differ in the point and in the value names they fill: a C1 calibration gives
    // V1 and C1, a C2 calibration V2 and C2. A sensitivity needs both points, so it appears once
    // the other point is known too.
    const auto c1 = [](HistoryTime time, double v1) {
        return SampleCalibration("42", "C1", time, {std::nullopt, {{"V1", 0.0}, {"C1", 0.0}}},
                                 {std::nullopt, {{"V1", v1}, {"C1", 0.0}}});
    };
    const auto c2 = [](HistoryTime time, double v2) {
        return SampleCalibration("42", "C2", time, {std::nullopt, {{"V2", 0.0}, {"C2", 0.0}}},
                                 {std::nullopt, {{"V2", v2}, {"C2", 100.0}}});
    };
    // Worked through: V2 - V1 is 1.1 - 0.1 = 1.0, then the same after the repeated C1, then 0.6 -
    // 0.1 = 0.5. Over a concentration span of 100 that gives 100, 100 and 200.
    std::vector<CalibrationRecord> calibrations = {c1(10, 0.1), c2(20, 1.1), c1(30, 0.1),
                                                   c2(40, 0.6)};
    // Counted, this one would add a fourth point of 100 / (5.0 - 0.1), about 20.4.
    auto failed = c2(50, 5.0);
    failed.ok = false;
    calibrations.push_back(failed);
    // The ids are given before the reversal, so they rise with time: the C2 calibration at time 20
    // has id 2.
    for (std::size_t i = 0; i < calibrations.size(); ++i) {
        calibrations[i].id = static_cast<std::int64_t>(i + 1);
    }
    std::reverse(calibrations.begin(), calibrations.end());  // as the store gives them

    const auto sensitivity = SensitivityOver(calibrations);
    // The calibrations share detector, channel and sensor serial, so they form one series.
    ASSERT_EQ(sensitivity.size(), 1u);
    const auto& points = sensitivity[0].points;
    // The first C1 alone knows no V2 (its as-found V2 is not given): nothing. Then 100/1.0,
    // 100/1.0 again, 100/0.5; the failed one adds nothing.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[0].sensitivity, 100.0);
    // The points run oldest first although the input runs newest first, and a point carries the id
    // of the calibration that completed it.
    EXPECT_EQ(points[0].calibrationId, 2);
    EXPECT_DOUBLE_EQ(points[2].sensitivity, 200.0);
    EXPECT_DOUBLE_EQ(points[2].change, 100.0);
    EXPECT_EQ(sensitivity[0].sensorSerial, "S-100");
}

}  // namespace
}  // namespace kavrim::test
