// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <utility>

#include "../CaseName.h"
#include "core/device/DeviceReadBack.h"
#include "core/device/DeviceWriteOutcome.h"

namespace kavrim {
namespace {

using test::PrintTo;

// Checks how the result of a write is summed up and shown, and how the journal counts and the
// running clock are worked out from what was read. ResultOf builds a DeviceWriteResult with chosen
// statuses by item index; the items it is not given keep their default. ClassifyWriteResult then
// judges the whole result, while RowWriteStatus picks the status for one grid row. The clock tests
// change the process time zone and put it back afterwards.
DeviceWriteResult ResultOf(std::initializer_list<std::pair<std::size_t, std::int32_t>> items) {
    DeviceWriteResult result;
    for (const auto& [item, status] : items) {
        result.status[item] = status;
    }
    return result;
}

struct OutcomeCase {
    const char* name;
    DeviceWriteResult result;
    WriteOutcome outcome;
};

class WriteOutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(WriteOutcomeTest, ClassifiesTheWholeResult) {
    EXPECT_EQ(ClassifyWriteResult(GetParam().result), GetParam().outcome);
}

// One written item without a failure is a success, as items never attempted do not count against
// it. Written and failed together are a partial success, and without a written item the outcome is
// a failure. Status 7 counts as neither written nor failed, so alone it ends as a failure too.
INSTANTIATE_TEST_SUITE_P(
    Results, WriteOutcomeTest,
    testing::Values(
        OutcomeCase{"NothingAttempted", ResultOf({}), WriteOutcome::kFailed},
        OutcomeCase{"OneWritten", ResultOf({{kItemLoRaWan, kWritten}}), WriteOutcome::kSucceeded},
        OutcomeCase{"AllFailed",
                    ResultOf({{kItemCommon, kWriteFailed}, {kItemClock, kWriteFailed}}),
                    WriteOutcome::kFailed},
        OutcomeCase{"WrittenAndFailed",
                    ResultOf({{kItemCommon, kWriteFailed}, {kItemLoRaWan, kWritten}}),
                    WriteOutcome::kPartlySucceeded},
        // The sensor write's items count as much as the detector's.
        OutcomeCase{"SensorItemFailed", ResultOf({{0, kWriteFailed}, {kItemCommon, kWritten}}),
                    WriteOutcome::kPartlySucceeded},
        OutcomeCase{"UnknownStatusIsNoOutcome", ResultOf({{kItemCommon, 7}}),
                    WriteOutcome::kFailed}),
    test::CaseName());

// The switches are set by position, the fourth and the tenth being on. Reordering the members of
// DeviceGroupSwitches would silently select other groups here.
constexpr DeviceGroupSwitches kOnlyScreenAndLoRa{false, false, false, true,  false,
                                                 false, false, false, false, true};

struct RowCase {
    const char* name;
    int row;
    DeviceGroupSwitches groups;
    WriteStatus status;
};

class RowWriteStatusTest : public testing::TestWithParam<RowCase> {};

// Every item failed except the LoRaWAN block and the serial number.
TEST_P(RowWriteStatusTest, ShowsTheItemOfTheRow) {
    // Written and failed items are mixed on purpose: a row looked up under the wrong item is
    // likely to show the other status.
    const DeviceWriteResult result = ResultOf({{kItemSerialNumber, kWritten},
                                               {kItemVerificationDate, kWriteFailed},
                                               {kItemCommon, kWriteFailed},
                                               {kItemCommunication, kWriteFailed},
                                               {kItemLoRaWan, kWritten}});
    EXPECT_EQ(RowWriteStatus(GetParam().row, result, GetParam().groups), GetParam().status);
}

// The LoRaWAN rows are tested at both ends, 48 and 56; row 57 is the first one past the catalogue.
// Row 7 belongs to an unchecked group, so it has no status even though its common block failed,
// while row 22 of the same block shows the failure.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowWriteStatusTest,
    testing::Values(
        RowCase{"GroupRowHasNone", 0, kAllDeviceGroupsChecked, kNotAttempted},
        RowCase{"SerialNumber", 1, kAllDeviceGroupsChecked, kWritten},
        RowCase{"VerificationDate", 2, kAllDeviceGroupsChecked, kWriteFailed},
        RowCase{"TimeZoneOfCommonBlock", 3, kAllDeviceGroupsChecked, kWriteFailed},
        RowCase{"StorePeriodOfCommonBlock", 10, kAllDeviceGroupsChecked, kWriteFailed},
        RowCase{"GnssOfCommonBlock", 28, kAllDeviceGroupsChecked, kWriteFailed},
        RowCase{"CommModeOfCommunicationBlock", 30, kAllDeviceGroupsChecked, kWriteFailed},
        RowCase{"MqttQosOfCommunicationBlock", 46, kAllDeviceGroupsChecked, kWriteFailed},
        RowCase{"FirstLoRaRow", 48, kAllDeviceGroupsChecked, kWritten},
        RowCase{"LastLoRaRow", 56, kAllDeviceGroupsChecked, kWritten},
        RowCase{"UncheckedGroupHasNone", 7, kOnlyScreenAndLoRa, kNotAttempted},
        RowCase{"CheckedGroupOfAFailedBlock", 22, kOnlyScreenAndLoRa, kWriteFailed},
        RowCase{"CheckedLoRaGroup", 53, kOnlyScreenAndLoRa, kWritten},
        RowCase{"OutsideTheCatalogue", 57, kAllDeviceGroupsChecked, kNotAttempted},
        RowCase{"NegativeRow", -1, kAllDeviceGroupsChecked, kNotAttempted}),
    test::CaseName());

struct CountCase {
    const char* name;
    // Two groups of three, events first and then measurements: the start, the end, and the size at
    // which the positions wrap round.
    std::array<std::uint32_t, kJournalIndexCount> indexes;
    std::uint32_t events;
    std::uint32_t measurements;
};

class JournalRecordCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(JournalRecordCountTest, CountsFromTheIndexBlock) {
    DeviceState state;
    state.journalIndexes = GetParam().indexes;
    state.journalIndexesValid = true;
    EXPECT_EQ(EventJournalRecordCount(state), GetParam().events);
    EXPECT_EQ(MeJournalRecordCount(state), GetParam().measurements);
}

// The count is end minus start, plus the size when the end lies before the start. Straight gives
// 40 - 0 = 40 and 30 - 10 = 20; wrapped gives 5 - 90 + 100 = 15 and 0 - 49 + 50 = 1. Equal
// positions mean an empty journal, not a full one.
INSTANTIATE_TEST_SUITE_P(Indexes, JournalRecordCountTest,
                         testing::Values(CountCase{"Straight", {0, 40, 100, 10, 30, 50}, 40, 20},
                                         CountCase{"Wrapped", {90, 5, 100, 49, 0, 50}, 15, 1},
                                         CountCase{"Empty", {7, 7, 100, 0, 0, 50}, 0, 0}),
                         test::CaseName());

// The indexes are filled in but their flag is not set, so the answer must be std::nullopt. A zero
// would look like an empty journal.
TEST(JournalRecordCount, NothingWithoutTheIndexBlock) {
    DeviceState state;
    state.journalIndexes = {0, 40, 100, 0, 20, 50};
    EXPECT_EQ(EventJournalRecordCount(state), std::nullopt);
    EXPECT_EQ(MeJournalRecordCount(state), std::nullopt);
}

// The local time zone is fixed for this test, so that the texts are known.
class RunningClockTest : public testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string before setenv runs, which may invalidate the pointer.
        if (const char* zone = std::getenv("TZ")) {
            saved_ = zone;
        }
        ::setenv("TZ", "UTC-3", 1);  // three hours east of UTC
        ::tzset();
    }
    // Runs after a failed test body as well, so the changed zone does not leak into later tests.
    void TearDown() override {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

  private:
    // Empty when TZ was not set at all, which TearDown must tell apart from a TZ set to empty
    // text.
    std::optional<std::string> saved_;
};

TEST_F(RunningClockTest, RunsOnWithThePcClockInLocalTime) {
    constexpr std::uint32_t kDetector = 1718000000;  // 2024-06-10 06:13:20 UTC
    EXPECT_EQ(RunningDetectorClockText(kDetector, 5000, 5000), "10.06.24 09:13:20");
    // The PC clock counts only as a difference: 5061 - 5000 adds 61 seconds, taking 09:13:20 to
    // 09:14:21. The next check adds 14 hours, 46 minutes and 40 seconds, exactly what is left
    // until local midnight.
    EXPECT_EQ(RunningDetectorClockText(kDetector, 5000, 5061), "10.06.24 09:14:21");
    // Over midnight of the local date.
    EXPECT_EQ(RunningDetectorClockText(kDetector, 0, 14 * 3600 + 46 * 60 + 40),
              "11.06.24 00:00:00");
}

}  // namespace
}  // namespace kavrim
