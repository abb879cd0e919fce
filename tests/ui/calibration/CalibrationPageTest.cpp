// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration tab on the stand-in detector: the panels chosen by the sensor type, the loop
// request the controls build, the loop and its file, the factory settings and leaving the tab.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

#include "ui/calibration/CalibrationPageFixture.h"
#include "ui/calibration/CalibrationPanelSlots.h"
#include "ui/calibration/MoreloopDlg.h"
#include "ui/calibration/SettingsPanelSlots.h"
#include "ui/calibration/panel/LivePanel.h"
#include "ui/calibration/panel/SettingsPanel.h"
#include "ui/graph/GraphWnd.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui::test {
namespace {

using W = CKavrimTekSetupDlg;

int VisibleSlot(const CalibrationDialog& page, bool calibration) {
    const int count = calibration ? kCalibrationPanelSlotCount : kSettingsPanelSlotCount;
    int shown = -1;
    for (int slot = 0; slot < count; ++slot) {
        QWidget* panel = calibration ? static_cast<QWidget*>(page.CalibrationPanelAt(slot))
                                     : static_cast<QWidget*>(page.SettingsPanelAt(slot));
        if (panel->isVisible()) {
            EXPECT_EQ(shown, -1) << "two panels shown";
            EXPECT_TRUE(panel->isEnabled());
            shown = slot;
        }
    }
    return shown;
}

// An electrochemical sensor in channel 1 (the detector's own modules): named, measured, its
// panels shown, its extras dialog opened by the first re-read, and the loop drawing points.
TEST_F(CalibrationPageTest, ActivationIdentifiesTheSensorAndRunsTheLoop) {
    Open();
    EXPECT_TRUE(Page().AccessOn());
    EXPECT_EQ(Page().SensorText(), "Elchem");
    EXPECT_TRUE(Page().SettingsPanelAt(0)->IsLive());
    EXPECT_TRUE(Page().CalibrationPanelAt(0)->IsLive());
    EXPECT_FALSE(Page().CalibrationPanelAt(1)->IsLive());
    EXPECT_EQ(VisibleSlot(Page(), false), 0);
    EXPECT_EQ(VisibleSlot(Page(), true), 0);
    ASSERT_NE(Page().Extras(MoreloopFamily::kElchem), nullptr);
    ASSERT_TRUE(WaitForPoints(3));
    EXPECT_FALSE(Page().ConcentrationText().isEmpty());
    // "АЦП" and its "на график" start checked: the converter is polled and drawn.
    const LoopMeasurementRequest request = Page().BuildLoopRequest();
    EXPECT_TRUE(request.concentration);
    EXPECT_TRUE(request.converterValue);
    EXPECT_FALSE(request.cyclic);
    EXPECT_EQ(request.pollingPeriodMs, 500);
    EXPECT_EQ(Page().Graph()->Model().Slots(), (GraphWnd::SlotIds{0, 1, -1, -1}));
    EXPECT_EQ(Control<QPushButton>(C::kExchangeLog)->text(), "Начать лог");
    EXPECT_EQ(Control<QLabel>(C::kHeatingValue)->text(), "+0 мс");
    EXPECT_EQ(CutOffTexts(Window()), std::vector<QString>{});
    Screenshot("calibration-elchem");
}

struct TypeCase {
    const char* name;
    const char* typeText;
    int settingsSlot;
    int calibrationSlot;
    bool heated;
    bool extras;
};

class CalibrationTypes : public CalibrationPageTest,
                         public ::testing::WithParamInterface<TypeCase> {};

// Each type's panels and the controls its capabilities allow.
TEST_P(CalibrationTypes, PanelsAndControlsFollowTheType) {
    const TypeCase& type = GetParam();
    // Channel 1 is an electrochemical sensor, so that every case comes after a known type.
    UseModules({{1, {{"type", "Elchem"}}}, {2, {{"type", type.typeText}}}});
    Open();
    SelectChannel(1);
    EXPECT_EQ(VisibleSlot(Page(), false), type.settingsSlot);
    EXPECT_EQ(VisibleSlot(Page(), true), type.calibrationSlot);
    EXPECT_EQ(Control<QCheckBox>(C::kCyclic)->isEnabled(), type.heated);
    EXPECT_EQ(Control<QAbstractButton>(C::kHeatingUp)->isEnabled(), type.heated);
    EXPECT_EQ(Control<QPushButton>(C::kMore)->isEnabled(), type.extras);
    // Another type's extras dialog closes with the type.
    EXPECT_EQ(Page().Extras(MoreloopFamily::kElchem) != nullptr, type.settingsSlot <= 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, CalibrationTypes,
    ::testing::Values(TypeCase{"SemiCyclAnyCase", "sEmIcYcL", 2, -1, true, false},
                      TypeCase{"OptoDyn", "OptoDyn", 6, 0, false, false},
                      TypeCase{"Oksik", "Oksik", 1, 0, false, true},
                      TypeCase{"Semi", "Semi", 4, 1, true, true},
                      TypeCase{"TcatBrdg", "TcatBrdg", 3, 0, true, true},
                      TypeCase{"TcatPWR", "TcatPWR", 5, 2, true, true},
                      TypeCase{"PID", "PID", 2, -1, false, false},
                      TypeCase{"UnknownAfterKnown", "Zzz", 2, -1, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

// A first sensor of no known type shows no settings panel at all.
// A slow module's re-read tells in the status line how far it has come, counting up, and the
// count goes when the re-read has ended.
TEST_F(CalibrationPageTest, ARereadTellsHowFarItHasCome) {
    UseModules({{1, {{"type", "Elchem"}, {"answer_delay_ms", 40}}}});
    Open();
    // Every note as the page gives it to the status line, however fast they come.
    std::vector<std::pair<int, int>> seen;
    const QRegularExpression count("^Чтение: (\\d+) из (\\d+)$");
    QObject::connect(&Page(), &Page::StatusNoteChanged, [&] {
        const QRegularExpressionMatch match = count.match(Page().StatusNote());
        if (match.hasMatch()) {
            seen.emplace_back(match.captured(1).toInt(), match.captured(2).toInt());
        }
    });
    ForwardedKey(ForwardedKeyEvent::kF2);
    ASSERT_EQ(Engine().State(), kEngineRereadSensor);
    ASSERT_TRUE(WaitUntil([&] { return Engine().State() != kEngineRereadSensor; }));
    DeliverPosted();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen.front().first, seen.front().second);
    EXPECT_FALSE(Window().LinkStatus().contains("Чтение:")) << Window().LinkStatus().toStdString();
}

TEST_F(CalibrationPageTest, ALowWindowLeavesEveryButtonUncovered) {
    Open();
    for (const int height : {Window().height(), 700, Window().minimumHeight()}) {
        SCOPED_TRACE(height);
        Window().resize(Window().width(), height);
        DeliverPosted();
        for (const int place : {C::kDialogPlace, C::kCalibrationPlace}) {
            const QRect panels = Control<QWidget>(place)->geometry();
            for (const int button : {C::kFactoryLoad, C::kFactorySave, C::kExchangeLog, C::kMore,
                                     C::kToFile, C::kReread}) {
                EXPECT_FALSE(panels.intersects(Control<QWidget>(button)->geometry()))
                    << place << " covers " << button;
            }
        }
    }
}

TEST_F(CalibrationPageTest, AFirstUnknownTypeShowsNoSettingsPanel) {
    UseModules({{1, {{"type", "Zzz"}}}});
    Open();
    EXPECT_EQ(Page().SensorText(), "Zzz");
    EXPECT_EQ(VisibleSlot(Page(), false), -1);
    EXPECT_EQ(VisibleSlot(Page(), true), -1);
}

// The converter read of the cyclic mode is left out for the types whose converter means nothing
// between heating cycles, and an optical sensor is never cyclic at all.
TEST_F(CalibrationPageTest, CyclicRequestsByType) {
    UseModules({{1, {{"type", "OptoDyn"}}}, {2, {{"type", "Semi"}}}, {3, {{"type", "TcatPWR"}}}});
    Open();
    Control<QCheckBox>(C::kCyclic)->setChecked(true);  // as it stays from an earlier sensor
    LoopMeasurementRequest request = Page().BuildLoopRequest();
    EXPECT_FALSE(request.cyclic);
    EXPECT_FALSE(request.converterValueCyclic);
    Control<QCheckBox>(C::kCyclic)->setChecked(false);

    SelectChannel(1);
    Click(C::kCyclic);
    request = Page().BuildLoopRequest();
    EXPECT_TRUE(request.cyclic);
    EXPECT_FALSE(request.converterValueCyclic);
    EXPECT_EQ(request.cyclePeriodMs, 10000);
    EXPECT_EQ(request.heatingTimeMs, 2000);

    SelectChannel(2);
    request = Page().BuildLoopRequest();
    EXPECT_TRUE(request.cyclic);
    EXPECT_TRUE(request.converterValueCyclic);
}

// With "Цикл. режим" the cycle list replaces the polling period, and back.
TEST_F(CalibrationPageTest, CyclicModeSwitchesThePeriodLists) {
    UseModules({{1, {{"type", "TcatPWR"}}}});
    Open();
    auto* polling = Control<QComboBox>(C::kPollingPeriod);
    auto* cycle = Control<QComboBox>(C::kCyclePeriod);
    EXPECT_TRUE(polling->isEnabled());
    EXPECT_FALSE(cycle->isEnabled());
    Click(C::kCyclic);
    EXPECT_FALSE(polling->isEnabled());
    EXPECT_TRUE(cycle->isEnabled());
    EXPECT_TRUE(WaitUntil([&] { return Engine().State() == kEngineCalibrationLoop; }));
    Click(C::kCyclic);
    EXPECT_TRUE(polling->isEnabled());
    EXPECT_FALSE(cycle->isEnabled());
}

TEST_F(CalibrationPageTest, HeatingAdjustmentStaysWithinHalfASecond) {
    UseModules({{1, {{"type", "Semi"}}}});
    Open();
    for (int i = 0; i < 51; ++i) {
        Click(C::kHeatingDown);
    }
    EXPECT_EQ(Page().HeatingAdjustment(), -500);
    EXPECT_EQ(Control<QLabel>(C::kHeatingValue)->text(), "-500 мс");
    EXPECT_EQ(Page().BuildLoopRequest().heatingTimeMs, 1500);
    for (int i = 0; i < 99; ++i) {
        Click(C::kHeatingUp);
    }
    EXPECT_EQ(Page().HeatingAdjustment(), 490);
    Click(C::kHeatingUp);
    Click(C::kHeatingUp);
    EXPECT_EQ(Page().HeatingAdjustment(), 500);
    EXPECT_EQ(Control<QLabel>(C::kHeatingValue)->text(), "+500 мс");
}

// Nothing to poll: the loop stops, the engine idles and the graph empties.
TEST_F(CalibrationPageTest, AnEmptyRequestStopsTheLoop) {
    Open();
    ASSERT_TRUE(WaitForPoints(1));
    Page().Extras(MoreloopFamily::kElchem)->reject();
    DeliverPosted();
    Click(C::kConcentration);
    EXPECT_TRUE(Page().BuildLoopRequest().IsEmpty());
    EXPECT_EQ(Engine().State(), kEngineIdle);
    EXPECT_TRUE(WaitUntil([&] { return Page().Graph()->Model().Points().Size() == 0; }));
    EXPECT_EQ(Page().Graph()->Model().Slots(), (GraphWnd::SlotIds{-1, -1, -1, -1}));
}

// The extras dialog comes back after the first re-read only when it was open at leaving.
TEST_F(CalibrationPageTest, ExtrasDialogReopensOnlyWhenItWasOpen) {
    Open();
    ASSERT_NE(Page().Extras(MoreloopFamily::kElchem), nullptr);
    Window().SelectTab(W::kSensorTab);
    EXPECT_EQ(Page().Extras(MoreloopFamily::kElchem), nullptr);
    EXPECT_FALSE(Page().AccessOn());
    Window().SelectTab(W::kCalibrationTab);
    WaitForReread();
    ASSERT_NE(Page().Extras(MoreloopFamily::kElchem), nullptr);

    Page().Extras(MoreloopFamily::kElchem)->reject();
    Window().SelectTab(W::kSensorTab);
    Window().SelectTab(W::kCalibrationTab);
    WaitForReread();
    EXPECT_EQ(Page().Extras(MoreloopFamily::kElchem), nullptr);
}

TEST_F(CalibrationPageTest, FactorySaveAsksFirst) {
    Open();
    const std::size_t mark = Trace().size();
    Ask().AnswerMessage(false);
    Click(C::kFactorySave);
    ASSERT_FALSE(Ask().Messages().empty());
    EXPECT_EQ(Ask().Messages().back(), "Подтвердите загрузку заводских настроек сенсора");
    DeliverPosted();
    for (const std::string& text : TextRequests(mark)) {
        EXPECT_EQ(text.rfind("@CSMC", 0), std::string::npos) << text;
    }

    Ask().AnswerMessage(true);
    Click(C::kFactorySave);
    // Saved, then re-read, then the loop again.
    EXPECT_TRUE(WaitUntil([&] {
        const auto texts = TextRequests(mark);
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.rfind("@CSMC", 0) == 0; }) &&
               Engine().State() == kEngineCalibrationLoop;
    }));
}

// Every point of the loop becomes a line of the loop file.
TEST_F(CalibrationPageTest, LoopFileHoldsALinePerPoint) {
    Open();
    Page().Extras(MoreloopFamily::kElchem)->reject();
    Control<QComboBox>(C::kPollingPeriod)->setCurrentIndex(0);  // 100 ms
    const std::string path = Folder().File("looplog.csv");
    Ask().AnswerSaveFile(QString::fromStdString(path));
    Click(C::kToFile);
    ASSERT_TRUE(Engine().IsLoopFileOpen());
    EXPECT_EQ(Ask().Calls().back().file.defaultName, "looplog.csv");
    ASSERT_TRUE(WaitUntil([&] { return Engine().CopyPoints().Size() >= 5; }));
    Click(C::kToFile);  // off: the file is closed
    EXPECT_FALSE(Engine().IsLoopFileOpen());
    const std::size_t points = Engine().CopyPoints().Size();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Points since the file opened, each a line (the last split part is empty).
    EXPECT_GE(lines.size() - 1, 4);
    EXPECT_LE(static_cast<std::size_t>(lines.size() - 1), points);
}

// Cancel in the file dialog leaves "В файл" off.
TEST_F(CalibrationPageTest, CancelledLoopFileLeavesTheBoxOff) {
    Open();
    Ask().AnswerSaveFile(QString());
    Click(C::kToFile);
    EXPECT_FALSE(Control<QPushButton>(C::kToFile)->isChecked());
    EXPECT_FALSE(Page().BuildLoopRequest().writeToFile);
}

TEST_F(CalibrationPageTest, ExchangeLogButtonOpensAndClosesTheLog) {
    Open();
    const std::string path = Folder().File("log.txt");
    Ask().AnswerSaveFile(QString::fromStdString(path));
    Click(C::kExchangeLog);
    EXPECT_TRUE(Engine().IsExchangeLogOn());
    EXPECT_EQ(Control<QPushButton>(C::kExchangeLog)->text(), "Завершить лог");
    Click(C::kExchangeLog);
    EXPECT_FALSE(Engine().IsExchangeLogOn());
    EXPECT_EQ(Control<QPushButton>(C::kExchangeLog)->text(), "Начать лог");
}

// A file that cannot be created is said so, and neither box claims to write.
TEST_F(CalibrationPageTest, FilesThatCannotBeCreatedAreReported) {
    Open();
    ASSERT_TRUE(WaitForPoints(1));
    const QString nowhere = QString::fromStdString(Folder().File("no-such-folder/x.csv"));
    Ask().AnswerSaveFile(nowhere);
    Click(C::kToFile);
    EXPECT_FALSE(Control<QPushButton>(C::kToFile)->isChecked());
    EXPECT_FALSE(Engine().IsLoopFileOpen());
    Ask().AnswerSaveFile(nowhere);
    Click(C::kExchangeLog);
    EXPECT_FALSE(Engine().IsExchangeLogOn());
    EXPECT_EQ(Control<QPushButton>(C::kExchangeLog)->text(), "Начать лог");
    EXPECT_EQ(Ask().Messages(), (std::vector<QString>{"Сохранение файла не удалось.",
                                                      "Сохранение файла не удалось."}));
}

// Leaving stops the loop and the pass-through, and closes both files.
TEST_F(CalibrationPageTest, LeavingStopsEverything) {
    Open();
    ASSERT_TRUE(WaitForPoints(1));
    Ask().AnswerSaveFile(QString::fromStdString(Folder().File("log.txt")));
    Click(C::kExchangeLog);
    ASSERT_TRUE(Engine().IsExchangeLogOn());
    Window().SelectTab(W::kDeviceTab);
    EXPECT_FALSE(Engine().IsExchangeLogOn());
    EXPECT_FALSE(Engine().IsLoopFileOpen());
    EXPECT_NE(Engine().State(), kEngineCalibrationLoop);
    EXPECT_EQ(VisibleSlot(Page(), false), -1);
    EXPECT_EQ(Page().ShownSettingsType(), C::kNoType);
    // The panels no longer listen to the engine.
    EXPECT_FALSE(Page().SettingsPanelAt(0)->IsLive());
    EXPECT_FALSE(Page().CalibrationPanelAt(0)->IsLive());
}

// F2 re-reads the sensor.
TEST_F(CalibrationPageTest, F2RereadsTheSensor) {
    Open();
    const std::size_t mark = Trace().size();
    ForwardedKey(ForwardedKeyEvent::kF2);
    WaitForReread();
    const auto texts = TextRequests(mark);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "@RRKS"), texts.end());
}

}  // namespace
}  // namespace kavrim::ui::test
