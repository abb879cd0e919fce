// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the screens engineers use: 1366 x 768 at 100 % and 125 %, 1920 x 1080 at
// 150 %. The scale of a screen is fixed when the application starts, so each screen runs this
// test program again on an offscreen platform configured as that screen, where the window is
// started against the stand-in detector, measured and photographed.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <algorithm>

#include "support/ChildProcess.h"
#include "support/TemporaryFolder.h"
#include "ui/PageTest.h"
#include "ui/device/ModbusDialog.h"
#include "ui/device/ModbusRdListCtrl.h"
#include "ui/kit/ScreenFit.h"

namespace kavrim::ui {
namespace {

constexpr const char* kScreenVariable = "KAVRIM_TEST_SCREEN";

struct ScreenCase {
    const char* name;
    int width;
    int height;
    int dotsPerInch;  // 96 is 100 %
};

class MainWindowOnScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(MainWindowOnScreens, FitsAndShowsEveryTextWhole) {
    const ScreenCase& screen = GetParam();
    kavrim::test::TemporaryFolder folder("kavrim-screen");
    const QJsonObject config{{"screens", QJsonArray{QJsonObject{{"name", screen.name},
                                                                {"width", screen.width},
                                                                {"height", screen.height},
                                                                {"logicalDpi", screen.dotsPerInch},
                                                                {"logicalBaseDpi", 96}}}}};
    const std::string file = folder.File("screen.json");
    kavrim::test::WriteFile(file, QJsonDocument(config).toJson().toStdString());
    const kavrim::test::ProgramRun run =
        kavrim::test::RunProgram("/proc/self/exe", {"--gtest_filter=MainWindowOnThisScreen.*"},
                                 {"QT_QPA_PLATFORM=offscreen:configfile=" + file,
                                  std::string(kScreenVariable) + "=" + screen.name});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowOnScreens,
                         ::testing::Values(ScreenCase{"1366x768-100", 1366, 768, 96},
                                           ScreenCase{"1366x768-125", 1366, 768, 120},
                                           ScreenCase{"1920x1080-150", 1920, 1080, 144}),
                         [](const auto& screen) {
                             std::string name = screen.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Runs only inside the program started above.
class MainWindowOnThisScreen : public test::PageTest {};

TEST_F(MainWindowOnThisScreen, FitsTheFreeAreaWithNothingCutOff) {
    const QString screenName = qEnvironmentVariable(kScreenVariable);
    if (screenName.isEmpty()) {
        GTEST_SKIP() << "runs on a screen of its own (MainWindowOnScreens)";
    }
    StartOn(CKavrimTekSetupDlg::kDeviceTab);
    auto& page = PageAt<ModbusDialog>(CKavrimTekSetupDlg::kDeviceTab);
    ASSERT_TRUE(test::WaitUntil([&] {
        return !page.ReadBackGrid()->CellText(ModbusRdListCtrl::kMeRecordsRow, 1).isEmpty();
    }));

    const QRect free = Window().screen()->availableGeometry();
    const QSize outer = Window().size() + FrameReserve(&Window());
    EXPECT_LE(outer.width(), free.width()) << screenName.toStdString();
    EXPECT_LE(outer.height(), free.height()) << screenName.toStdString();
    EXPECT_TRUE(free.contains(Window().frameGeometry())) << screenName.toStdString();
    EXPECT_LE(Window().minimumWidth(), Window().width());
    EXPECT_LE(Window().minimumHeight(), Window().height());
    Screenshot("main-window-" + screenName);
    // Every page, not only the one photographed.
    for (int tab = 0; tab < CKavrimTekSetupDlg::kTabCount; ++tab) {
        Window().SelectTab(tab);
        for (const QString& cut : test::CutOffTexts(Window())) {
            ADD_FAILURE() << "tab " << tab << ", cut off: " << cut.toStdString();
        }
    }

    // The narrowest window, saying the most its status line says: reading, and the longest
    // failure (a port that is not there).
    Window().SelectTab(CKavrimTekSetupDlg::kMeasurementsTab);
    Window().resize(Window().minimumSize());
    Context().link = LinkSettings{LinkSettings::kSerial, 0, "/dev/kavrim-none", 0, 0, false, {}};
    Context().CopyLinkToEngine();
    Engine().StopOperation();
    Engine().CloseLink();
    Engine().StartMeasurements();
    test::DeliverPosted();
    ASSERT_TRUE(Window().LinkStatus().contains("Порт отсутствует"));
    for (const QString& cut : test::CutOffTexts(Window())) {
        ADD_FAILURE() << "narrowest window, cut off: " << cut.toStdString();
    }
    Screenshot("main-window-" + screenName + "-narrowest");
}

// A tab bar along the top of a window that fills the screen.
const std::vector<QRect> kTabs = {QRect(0, 0, 1366, 24), QRect(0, 24, 1366, 12)};

// The sensor error window beside the main window: wholly on the free area, above the main window
// where there is room, else beside it, never over it while there is room elsewhere.
TEST(PlaceAboveOrBeside, KeepsTheWindowOnTheFreeAreaAndOffItsOwner) {
    const QRect free(0, 0, 1366, 728);  // a 1366 x 768 screen with a taskbar
    const QSize errors(400, 200);
    const struct {
        const char* name;
        QRect owner;
        QPoint expected;
        std::vector<QRect> controls = {};
    } cases[] = {
        {"room above", QRect(100, 300, 900, 400), QPoint(100, 100)},
        {"room on the right", QRect(0, 0, 900, 700), QPoint(900, 0)},
        {"room on the left only", QRect(466, 0, 900, 700), QPoint(66, 0)},
        {"no room: the top right corner", QRect(0, 0, 1366, 728), QPoint(966, 0)},
        {"no room: off the tabs there", QRect(0, 0, 1366, 728), QPoint(966, 36), kTabs},
        {"above, but kept inside on the right", QRect(1100, 300, 200, 300), QPoint(966, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint corner = PlaceAboveOrBeside(c.owner, errors, free, c.controls);
        EXPECT_EQ(corner, c.expected);
        EXPECT_TRUE(free.contains(QRect(corner, errors)));
    }
}

// Over other windows: the place that covers the fewest controls, the nearest to the preferred one
// among equals, always inside the free area.
TEST(LeastCovering, TakesTheRoomWithTheFewestControlsNearestThePreferredPlace) {
    const QRect free(0, 0, 1000, 600);
    const QSize frame(200, 100);
    const std::vector<QRect> leftHalf = {QRect(0, 0, 500, 600)};
    const std::vector<QRect> everywhere = {QRect(0, 0, 1000, 300), QRect(0, 300, 1000, 300),
                                           QRect(0, 0, 100, 100)};
    const struct {
        const char* name;
        QPoint preferred;
        std::vector<QRect> controls;
        QPoint expected;
    } cases[] = {
        {"the preferred place is free", {600, 50}, leftHalf, {600, 50}},
        {"moved just off the controls", {400, 50}, leftHalf, {500, 50}},
        {"kept inside the free area", {950, 580}, {}, {800, 500}},
        {"every place covers one: the preferred one", {350, 0}, everywhere, {350, 0}},
        {"the preferred place covers two: next to it one", {0, 0}, everywhere, {100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint corner = LeastCovering(c.preferred, frame, free, c.controls);
        EXPECT_EQ(corner, c.expected);
        EXPECT_TRUE(free.contains(QRect(corner, frame)));
    }
}

}  // namespace
}  // namespace kavrim::ui
