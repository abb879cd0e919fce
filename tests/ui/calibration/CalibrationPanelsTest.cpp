// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration panels of the calibration tab: reads and calibrations with their codes, the
// heater check, the buttons while the engine is busy or a calibration waits in the loop.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "support/SkippingClock.h"
#include "ui/calibration/CalibSelectHolder.h"
#include "ui/calibration/CalibTemperaturePanels.h"
#include "ui/calibration/CalibrationPageFixture.h"
#include "ui/calibration/MoreloopDlg.h"
#include "ui/calibration/panel/LivePanel.h"
#include "ui/graph/GraphWnd.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui::test {
namespace {

using W = CKavrimTekSetupDlg;

bool Sent(const std::vector<std::string>& texts, const std::string& start) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return text.rfind(start, 0) == 0; });
}

std::vector<QPushButton*> Buttons(QWidget* panel) {
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : panel->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(panel)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

// The text is sent without the spaces around it, which the edit then shows neither.
TEST_F(CalibrationPageTest, PointCalibrationSendsTheTrimmedValue) {
    Open();
    QWidget* panel = Page().CalibrationPanelAt(0);
    auto* edit = RequireControl<QLineEdit>(panel, 1043);
    edit->setText("  0.5  ");
    const std::size_t mark = Trace().size();
    ClickIn(panel, 1045);
    EXPECT_EQ(edit->text(), "0.5");
    EXPECT_TRUE(WaitUntil([&] { return Sent(TextRequests(mark), "@CSC1"); }));
    const auto texts = TextRequests(mark);
    const auto sent = std::find_if(texts.begin(), texts.end(),
                                   [](const std::string& t) { return t.rfind("@CSC1", 0) == 0; });
    ASSERT_NE(sent, texts.end());
    EXPECT_EQ(sent->substr(sent->size() - 4), ",0.5") << *sent;
    // The loop resumes when the calibration has ended.
    EXPECT_TRUE(WaitUntil([&] { return Engine().State() == kEngineCalibrationLoop; }));
}

TEST_F(CalibrationPageTest, AnEmptyEditSendsNothing) {
    Open();
    QWidget* panel = Page().CalibrationPanelAt(0);
    RequireControl<QLineEdit>(panel, 1044)->setText("   ");
    ClickIn(panel, 1046);
    EXPECT_EQ(Engine().State(), kEngineCalibrationLoop);
}

// "Прочитать" reads the value, which the panel shows.
TEST_F(CalibrationPageTest, ReadShowsTheValue) {
    Open();
    QWidget* panel = Page().CalibrationPanelAt(0);
    const std::size_t mark = Trace().size();
    ClickIn(panel, 1049);
    EXPECT_TRUE(WaitUntil([&] {
        return Sent(TextRequests(mark), "@RRV1") &&
               !RequireControl<QLabel>(panel, 1037)->text().isEmpty();
    }));
}

// While the sensor is re-read, no button of the shown panel may start anything.
TEST_F(CalibrationPageTest, ButtonsAreDisabledWhileRereading) {
    UseModules({{1, {{"type", "Elchem"}, {"answer_delay_ms", 40}}}});
    Open();
    QWidget* panel = Page().CalibrationPanelAt(0);
    ForwardedKey(ForwardedKeyEvent::kF2);
    ASSERT_TRUE(WaitUntil([&] { return Engine().State() == kEngineRereadSensor; }));
    ASSERT_FALSE(Buttons(panel).empty());
    // The page learns of the new state from a notification that the loop delivers in its turn.
    const auto noneEnabled = [&] {
        for (QPushButton* button : Buttons(panel)) {
            if (button->isEnabled()) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(WaitUntil(noneEnabled));
    EXPECT_EQ(Engine().State(), kEngineRereadSensor);
    for (QPushButton* button : Buttons(panel)) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    }
    WaitForReread();
    for (QPushButton* button : Buttons(panel)) {
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    }
}

// The temperature calibration refuses to run with the heater on.
TEST_F(CalibrationPageTest, TemperatureCalibrationNeedsTheHeaterOff) {
    UseModules({{1, {{"type", "Semi"}, {"values", {{"WH", "2"}}}}},
                {2, {{"type", "Semi"}, {"values", {{"WH", "0"}}}}}});
    Open();
    auto* holder = static_cast<CalibSelectHolder*>(Page().CalibrationPanelAt(1));
    ClickIn(holder, CalibSelectHolder::kTemperature);
    LivePanel* temperature = holder->Child(1);
    ASSERT_TRUE(temperature->isVisible());
    const std::size_t mark = Trace().size();
    ClickIn(temperature, CalibTemperaturePanel::kCalibrate);
    EXPECT_EQ(Ask().Messages(), (std::vector<QString>{"Выключите нагреватель!"}));
    DeliverPosted();
    EXPECT_FALSE(Sent(TextRequests(mark), "@CSR0"));

    SelectChannel(1);
    ASSERT_TRUE(temperature->isVisible());
    ClickIn(temperature, CalibTemperaturePanel::kCalibrate);
    EXPECT_TRUE(WaitUntil([&] { return Sent(TextRequests(mark), "@CSR0"); }));
    EXPECT_EQ(Ask().Messages().size(), 1u);
}

// The heater counts as on by the integer its state starts with.
TEST(HeatingNumber, IsTheLeadingInteger) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"0", 0}, {"2", 2}, {" 2,0", 2}, {"+1", 1}, {"-1", -1}, {"on", 0}, {"", 0}, {"3abc", 3}};
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(HeatingNumber(text), number) << text;
    }
}

// The holder's choice survives leaving the tab.
TEST_F(CalibrationPageTest, HolderChoiceSurvivesTabSwitches) {
    UseModules({{1, {{"type", "TcatPWR"}}}});
    Open();
    auto* holder = static_cast<CalibSelectHolder*>(Page().CalibrationPanelAt(2));
    ASSERT_TRUE(holder->isVisible());
    EXPECT_TRUE(holder->Child(0)->isVisible());
    ClickIn(holder, CalibSelectHolder::kTemperature);
    EXPECT_FALSE(holder->Child(0)->isVisible());
    EXPECT_TRUE(holder->Child(1)->isVisible());
    Window().SelectTab(W::kSensorTab);
    EXPECT_FALSE(holder->Child(1)->IsLive());
    Window().SelectTab(W::kCalibrationTab);
    WaitForReread();
    EXPECT_TRUE(holder->Child(1)->isVisible());
    EXPECT_TRUE(holder->Child(1)->IsLive());
    EXPECT_FALSE(holder->Child(0)->isVisible());
    EXPECT_TRUE(RequireControl<QRadioButton>(holder, CalibSelectHolder::kTemperature)->isChecked());
    Screenshot("calibration-tcatpwr-temperature");
}

// In the cyclic loop a C2 calibration waits for the next cycle: until the loop has sent it, the
// panel's buttons and the factory buttons are disabled, so it cannot be asked for twice.
TEST_F(CalibrationPageTest, CalibrationQueuedInTheCyclicLoop) {
    UseModules({{1, {{"type", "TcatPWR"}}}});
    // The long wait before the first cyclic cycle passes without spending real time; the heating
    // takes its time, so the calibration is seen waiting for it (the clock outlives the engine,
    // which keeps it).
    static kavrim::test::SkippingClock clock(3000);
    Engine().StopOperation();
    Engine().UseClock(clock);
    Open();
    for (int i = 0; i < 50; ++i) {
        Click(C::kHeatingDown);  // a short heating time: the cycle comes soon
    }
    Click(C::kCyclic);
    ASSERT_TRUE(WaitUntil([&] { return Engine().State() == kEngineCalibrationLoop; }));
    auto* holder = static_cast<CalibSelectHolder*>(Page().CalibrationPanelAt(2));
    QWidget* points = holder->Child(0);
    const std::size_t mark = Trace().size();
    ClickIn(points, 1046);
    EXPECT_TRUE(Engine().IsLoopBusy());
    DeliverPosted();
    EXPECT_FALSE(RequireControl<QPushButton>(points, 1046)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(C::kFactorySave)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(C::kFactoryLoad)->isEnabled());
    EXPECT_EQ(Engine().State(), kEngineCalibrationLoop);

    // The first cyclic cycle starts a cycle period after the last polling one.
    EXPECT_TRUE(WaitUntil([&] { return !Engine().IsLoopBusy(); }));
    DeliverPosted();
    const auto texts = TextRequests(mark);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind("@CSC2", 0) == 0; }),
              1);
    EXPECT_TRUE(RequireControl<QPushButton>(points, 1046)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(C::kFactorySave)->isEnabled());
}

// The page for each family of sensors, with the graph after some points.
struct ShotCase {
    const char* name;
    const char* typeText;
    bool cyclic;
};

class CalibrationScreens : public CalibrationPageTest,
                           public ::testing::WithParamInterface<ShotCase> {};

TEST_P(CalibrationScreens, Screenshot) {
    UseModules({{1, {{"type", GetParam().typeText}}}});
    Open();
    Control<QComboBox>(C::kPollingPeriod)->setCurrentIndex(0);
    emit Control<QComboBox>(C::kPollingPeriod)->activated(0);
    ASSERT_TRUE(WaitForPoints(8));
    if (GetParam().cyclic) {
        for (int i = 0; i < 50; ++i) {
            Click(C::kHeatingDown);
        }
        Click(C::kCyclic);
        ASSERT_TRUE(WaitUntil([&] { return Engine().State() == kEngineCalibrationLoop; }));
    }
    EXPECT_EQ(CutOffTexts(Window()), std::vector<QString>{});
    Screenshot(QStringLiteral("calibration-%1").arg(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Families, CalibrationScreens,
                         ::testing::Values(ShotCase{"optical", "OptoDyn", false},
                                           ShotCase{"semi-cyclic", "Semi", true},
                                           ShotCase{"tcatpwr", "TcatPWR", false}),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace kavrim::ui::test
