// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the calibration page in the middle of a heating cycle, by another tab or by closing the
// program, leaves the detector as the page found it: heater off, pass-through off.

#include <QCheckBox>
#include <algorithm>

#include "support/SkippingClock.h"
#include "ui/calibration/CalibrationPageFixture.h"

namespace kavrim::ui::test {
namespace {

// The last text request that starts with `prefix`, or nothing.
std::string LastOf(const std::vector<std::string>& texts, const std::string& prefix) {
    const auto found = std::find_if(texts.rbegin(), texts.rend(), [&](const std::string& text) {
        return text.starts_with(prefix);
    });
    return found == texts.rend() ? std::string() : *found;
}

class CalibrationLeaveTest : public CalibrationPageTest,
                             public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Ways, CalibrationLeaveTest, ::testing::Values(false, true),
                         [](const auto& way) { return way.param ? "Closed" : "OtherTab"; });

TEST_P(CalibrationLeaveTest, DuringAHeatingCycleSwitchesTheHeaterAndThePassThroughOff) {
    const bool close = GetParam();
    UseModules({{1, {{"type", "TcatPWR"}}}});
    // The wait before the first cycle passes at once; the heating (2.5 s) does not.
    static kavrim::test::SkippingClock clock(3000);
    Engine().StopOperation();
    Engine().UseClock(clock);
    Open();
    for (int i = 0; i < 50; ++i) {
        Click(C::kHeatingUp);
    }
    Click(C::kCyclic);
    ASSERT_TRUE(WaitUntil([&] { return LastOf(TextRequests(), "@WCWH").ends_with(",2"); }));

    if (close) {
        Window().reject();
    } else {
        Window().SelectTab(CKavrimTekSetupDlg::kMeasurementsTab);
    }

    const std::vector<std::string> texts = TextRequests();
    EXPECT_TRUE(LastOf(texts, "@WCWH").ends_with(",0")) << LastOf(texts, "@WCWH");
    EXPECT_EQ(LastOf(texts, "@IWSW"), "@IWSW 0");
}

}  // namespace
}  // namespace kavrim::ui::test
