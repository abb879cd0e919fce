// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panels in the calibration page: what the page and the panels do for each other.

#include <QCheckBox>

#include "ui/calibration/CalibrationPageFixture.h"
#include "ui/calibration/settings/IntlogGraphFrame.h"
#include "ui/calibration/settings/IntlogListCtrl.h"
#include "ui/calibration/settings/IntlogPanel.h"
#include "ui/calibration/settings/SensorSettingsPanels.h"
#include "ui/calibration/settings/TabbedSettingsHolder.h"
#include "ui/graph/GraphWnd.h"

namespace kavrim::ui::test {
namespace {

class SettingsInThePageTest : public CalibrationPageTest {};

// The log tab drops the page's concentration polling; "График" opens the log graph once, and
// leaving the page closes it.
TEST_F(SettingsInThePageTest, LogTabAndItsGraphWindow) {
    UseModules({{1, {{"type", "Semi"}}}});
    Open();
    auto* holder = dynamic_cast<IntdlgSelectSemi*>(Page().SettingsPanelAt(4));
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->IsLive());
    EXPECT_TRUE(Control<QCheckBox>(C::kConcentration)->isChecked());

    holder->Tabs().setCurrentIndex(1);
    EXPECT_TRUE(WaitUntil([&] { return !Control<QCheckBox>(C::kConcentration)->isChecked(); }));
    ASSERT_TRUE(WaitForIdle());
    DeliverPosted();
    auto& log = static_cast<IntlogPanel&>(holder->PidTab());
    EXPECT_EQ(RequireControl<QPushButton>(&log, IntlogPanel::kHeaterSwitch)->text(),
              "Нагрев включен");  // the page's re-read brought the heating state
    ClickIn(&log, IntlogPanel::kLogRead);
    ASSERT_TRUE(WaitForIdle());
    DeliverPosted();
    EXPECT_EQ(log.LogList().RowCount(), 20);

    ClickIn(&log, IntlogPanel::kGraph);
    ClickIn(&log, IntlogPanel::kGraph);
    ASSERT_TRUE(WaitUntil([&] { return Page().IntlogGraph() != nullptr; }));
    IntlogGraphFrame* frame = Page().IntlogGraph();
    DeliverPosted();
    EXPECT_EQ(Page().IntlogGraph(), frame);
    EXPECT_EQ(frame->size(), QSize(600, 400));
    // At the page's place on the screen.
    EXPECT_EQ(frame->pos(), Page().mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(frame->Graph().Model().Points().Size(), 20U);
    Screenshot("calibration-semi-log-tab");

    Window().SelectTab(CKavrimTekSetupDlg::kMeasurementsTab);
    EXPECT_FALSE(frame->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed, it goes
    EXPECT_EQ(Page().IntlogGraph(), nullptr);
}

// The polynomial dialog closes when the page turns to a sensor of another type.
TEST_F(SettingsInThePageTest, PolynomialDialogClosesWithAnotherSensorType) {
    UseModules({{1, {{"type", "Elchem"}}}, {3, {{"type", "Semi"}}}});
    Open();
    auto* panel = dynamic_cast<IntdlgElchem*>(Page().SettingsPanelAt(0));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsLive());
    ClickIn(panel, PolynomialRowsPanel::kOpenPolynomial);
    ASSERT_NE(panel->PolynomialDialog(), nullptr);
    Screenshot("calibration-elchem");

    SelectChannel(2);
    EXPECT_FALSE(panel->IsLive());
    EXPECT_TRUE(WaitUntil([&] { return panel->PolynomialDialog() == nullptr; }));
}

// Every item of a settings list stays whole once chosen, the longest oxygen gain among them.
TEST_F(SettingsInThePageTest, AChosenListItemIsNotCutUnderTheArrow) {
    UseModules({{1, {{"type", "Oksik"}}}});
    Open();
    SettingsPanel* panel = Page().SettingsPanelAt(1);
    ASSERT_NE(panel, nullptr);
    auto* gain = RequireControl<QComboBox>(panel, 1053);
    for (int item = 0; item < gain->count(); ++item) {
        gain->setCurrentIndex(item);
        EXPECT_EQ(CutOffTexts(*panel), std::vector<QString>{}) << item;
    }
    EXPECT_EQ(gain->currentText(), "5 - КУ = 20,25");
}

}  // namespace
}  // namespace kavrim::ui::test
