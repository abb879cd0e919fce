// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of heated sensors (semiconductor, thermocatalytic bridge and power-mode) and the
// two tabbed holders, against the stand-in detector's modules.

#include <QTabWidget>

#include "ui/calibration/settings/IntlogPanel.h"
#include "ui/calibration/settings/SensorSettingsPanels.h"
#include "ui/calibration/settings/SettingsPanelFixture.h"
#include "ui/calibration/settings/TabbedSettingsHolder.h"

namespace kavrim::ui::test {
namespace {

using P = SensorParameter;
using Texts = std::vector<std::string>;

class HeatedPanelTest : public SettingsPanelTest {};

// "1 - включен" writes the sensor's 2, "0 - отключен" its 0.
TEST_F(HeatedPanelTest, SemiconductorHeaterAndRows) {
    StartModule({{"type", "Semi"}});
    Show<IntdlgSemi>();
    EXPECT_EQ(Text(1061), "1 - включен");
    EXPECT_EQ(Text(1089), "7600");
    Choose(1061, 0);
    Press(1062);
    EXPECT_EQ(ModuleSetting(P::WH), "0");
    Choose(1061, 1);
    Press(1062);
    EXPECT_EQ(ModuleSetting(P::WH), "2");

    // "Нормальная температура" is read only.
    EXPECT_EQ(Control<QPushButton>(&Panel(), 1080), nullptr);
    Type(1069, " 0.02 ");
    Press(1072);
    EXPECT_EQ(ModuleSetting(P::A1), "0.02");
    for (const int read : {1060, 1066, 1071, 1075, 1079, 1083, 1087, 1091}) {
        Press(read);
    }
    EXPECT_EQ(Text(1059), "2");
    EXPECT_EQ(Text(1070), "0.02");
    EXPECT_FALSE(Text(1078).isEmpty());
    Look("settings-semi");
}

// The bridge's gain and resolution write the item's own text; "Балансировать" sends "1" whatever
// the editors hold.
TEST_F(HeatedPanelTest, BridgeListsWriteItemTextsAndBalancing) {
    StartModule({{"type", "TcatBrdg"}});
    Show<IntdlgTCatBrdg>();
    Choose(1053, 3);  // "8"
    Press(1058);
    EXPECT_EQ(ModuleSetting(P::RG), "8");
    Choose(1054, 0);  // "12"
    Press(1065);
    EXPECT_EQ(ModuleSetting(P::BR), "12");

    Type(1010, "");
    Type(1014, "x");
    const std::size_t mark = TraceSize();
    Press(1159);
    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,1", "@CSBB ***,1"}));
    EXPECT_FALSE(Text(1063).isEmpty());  // the balance the sensor answered

    Type(1010, "3");
    Press(1011);
    EXPECT_EQ(ModuleSetting(P::DZ), "3");
    for (const int read : {1060, 1064, 1045, 1047, 1009, 1013}) {
        Press(read);
    }
    EXPECT_EQ(Text(1044), "8");
    EXPECT_EQ(Text(1046), "12");
    Look("settings-tcat-bridge");
}

// The stabilisation row writes its four values together, and nothing with one left empty.
TEST_F(HeatedPanelTest, PowerModeStabilisationAndMaximumPwm) {
    StartModule({{"type", "TcatPWR"}});
    Show<IntdlgTCatpwr>();
    EXPECT_EQ(Text(1089), "24000");
    EXPECT_EQ(Text(1067), "450");
    const std::string before = ModuleSetting(P::CP);
    const std::size_t mark = TraceSize();
    Type(1079, " ");
    Press(1082);
    EXPECT_EQ(TextRequests(mark), Texts{});
    EXPECT_EQ(ModuleSetting(P::CP), before);

    Type(1078, "110");
    Type(1079, "9000");
    Press(1082);
    EXPECT_EQ(ModuleSetting(P::CP), "110,9000,200,1");
    Press(1077);
    EXPECT_EQ(Text(1069), "110");
    EXPECT_EQ(Text(1070), "9000");
    EXPECT_EQ(Text(1072), "1");
    for (const int read : {1060, 1066, 1075, 1087, 1091}) {
        Press(read);
    }
    Look("settings-tcat-power");
}

// Only the panel of the selected tab is live; choosing "Настройка ПИД" asks the page to stop
// its own polling, going back does not undo it, and the tab chosen stays.
TEST_F(HeatedPanelTest, HolderShowsOneTabAndTheLogTabStopsThePagesPolling) {
    StartModule({{"type", "Semi"}});
    auto& holder = Show<IntdlgSelectSemi>();
    QTabWidget& tabs = holder.Tabs();
    EXPECT_EQ(tabs.tabText(0), "Параметры");
    EXPECT_EQ(tabs.tabText(1), "Настройка ПИД");
    EXPECT_TRUE(holder.SettingsTab().IsLive());
    EXPECT_FALSE(holder.PidTab().IsLive());
    EXPECT_EQ(host.pidActivations, 0);

    tabs.setCurrentIndex(1);
    DeliverPosted();
    EXPECT_TRUE(holder.PidTab().IsLive());
    EXPECT_FALSE(holder.SettingsTab().IsLive());
    EXPECT_EQ(host.pidActivations, 1);
    tabs.setCurrentIndex(0);
    EXPECT_EQ(host.pidActivations, 1);
    tabs.setCurrentIndex(1);
    EXPECT_EQ(host.pidActivations, 2);

    // The page leaves the holder and comes back: the PID tab is live again.
    holder.setEnabled(false);
    EXPECT_FALSE(holder.PidTab().IsLive());
    holder.setEnabled(true);
    EXPECT_TRUE(holder.PidTab().IsLive());
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(host.pidActivations, 3);

    Press(1101, &holder.PidTab());
    Look("settings-semi-holder-pid", &holder);
}

TEST_F(HeatedPanelTest, PowerModeHolder) {
    StartModule({{"type", "TcatPWR"}});
    auto& holder = Show<IntdlgSelectTCatpwr>();
    for (const int read : {1060, 1066, 1077}) {
        Press(read, &holder.SettingsTab());
    }
    Look("settings-tcat-power-holder", &holder);
}

}  // namespace
}  // namespace kavrim::ui::test
