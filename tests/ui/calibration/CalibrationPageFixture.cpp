// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/CalibrationPageFixture.h"

#include "support/TemporaryFolder.h"
#include "ui/graph/GraphWnd.h"

namespace kavrim::ui::test {

// The pairs become the detector's state file: {1, {"type": "Semi"}} is written as
// {"channels":[{"channel":1,"module":{"type":"Semi"}}]}, and the restarted detector is pointed at
// it.
void CalibrationPageTest::UseModules(const std::vector<std::pair<int, Json>>& modules) {
    Json channels = Json::array();
    for (const auto& [channel, module] : modules) {
        channels.push_back({{"channel", channel}, {"module", module}});
    }
    Sim().Stop();
    kavrim::test::WriteFile(Sim().StateFile(), Json{{"channels", channels}}.dump());
    auto options = kavrim::test::InProcessSim::DefaultOptions();
    options.stateFile = Sim().StateFile();
    std::string failure;
    ASSERT_TRUE(Sim().Start(options, &failure)) << failure;
}

void CalibrationPageTest::Open() {
    StartOn(CKavrimTekSetupDlg::kCalibrationTab);
    WaitForReread();
}

void CalibrationPageTest::SelectChannel(int index) {
    auto* channel = Control<QComboBox>(C::kChannel);
    channel->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user.
    emit channel->activated(index);
    WaitForReread();
}

void CalibrationPageTest::WaitForReread() {
    // Any state but these two ends the wait, so the re-read must already be running when this is
    // called.
    ASSERT_TRUE(WaitUntil([&] {
        const std::int32_t state = Engine().State();
        return state != kEngineRereadSensor && state != kEngineMeasurements;
    }));
    DeliverPosted();
}

bool CalibrationPageTest::WaitForPoints(std::size_t points) {
    return WaitUntil([&] {
        // At least, not exactly: several points may arrive between two checks.
        return Engine().State() == kEngineCalibrationLoop &&
               Page().Graph()->Model().Points().Size() >= points;
    });
}

// `from` counts trace entries of every kind, not texts, so a mark is Trace().size() taken before
// the action; a mark at the end gives an empty list.
std::vector<std::string> CalibrationPageTest::TextRequests(std::size_t from) const {
    const auto trace = Trace();
    std::vector<std::string> texts;
    for (std::size_t i = from; i < trace.size(); ++i) {
        if (trace[i].kind == "text") {
            texts.push_back(trace[i].text);
        }
    }
    return texts;
}

void CalibrationPageTest::ClickIn(QWidget* panel, int id) {
    // click() does nothing on a disabled button.
    RequireControl<QAbstractButton>(panel, id)->click();
}

}  // namespace kavrim::ui::test
