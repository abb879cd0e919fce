// SPDX-License-Identifier: GPL-3.0-or-later
// The electrochemical, oxygen and optical settings panels and the polynomial dialog against the
// stand-in detector's modules: every write checked in what the module keeps.

#include "core/settings/PolyProfiles.h"
#include "ui/calibration/settings/IntdlgElchemPoly.h"
#include "ui/calibration/settings/SensorSettingsPanels.h"
#include "ui/calibration/settings/SettingsPanelFixture.h"

namespace kavrim::ui::test {
namespace {

using P = SensorParameter;

class ElchemPanelTest : public SettingsPanelTest {};

// Each list's item writes its value, not always its place in the list.
TEST_F(ElchemPanelTest, ListItemsWriteTheirValues) {
    StartModule({{"type", "Elchem"}});
    Show<IntdlgElchem>();
    struct Case {
        int list;
        int item;
        int write;
        P parameter;
        const char* written;
    };
    const Case cases[] = {
        {1076, 4, 1077, P::MD, "6"},    // "6 - TIA OFF"
        {1076, 3, 1077, P::MD, "3"},    // "3 - 3-lead cell"
        {1053, 0, 1058, P::RG, "1"},    // "1 - 2.75 тыс"
        {1055, 13, 1060, P::BS, "13"},  // "13 - 24%"
        {1090, 0, 1057, P::AV, "0"},   {1054, 3, 1059, P::RL, "3"}, {1056, 0, 1061, P::SB, "0"},
        {1064, 2, 1065, P::IZ, "2"},   {1068, 1, 1069, P::RS, "1"}, {1072, 1, 1073, P::FS, "1"},
    };
    for (const Case& c : cases) {
        Choose(c.list, c.item);
        Press(c.write);
        EXPECT_EQ(ModuleSetting(c.parameter), c.written) << c.list << " item " << c.item;
    }
}

// Edits are written trimmed; an empty one sends nothing.
TEST_F(ElchemPanelTest, EditsWriteTrimmedTextAndNothingWhenEmpty) {
    StartModule({{"type", "Elchem"}});
    Show<IntdlgElchem>();
    EXPECT_EQ(Text(1078), "2930");
    EXPECT_EQ(Text(1082), "8.011");
    EXPECT_EQ(Text(1086), "1560");
    Type(1078, "  3000 ");
    Press(1081);
    EXPECT_EQ(ModuleSetting(P::U0), "3000");

    const std::size_t mark = TraceSize();
    Type(1082, "   ");
    Press(1085);
    EXPECT_EQ(TextRequests(mark), std::vector<std::string>{});
    EXPECT_EQ(ModuleSetting(P::KK), "8.011");
}

// Every row read shows the module's raw answer; the panel as it then looks.
TEST_F(ElchemPanelTest, ReadsShowTheSensorsValues) {
    StartModule({{"type", "Elchem"}, {"values", {{"MD", "7"}, {"BS", "12"}}}});
    Show<IntdlgElchem>();
    EXPECT_EQ(Text(1074), "");
    const std::pair<int, int> rows[] = {{1043, 1042}, {1045, 1044}, {1047, 1046}, {1049, 1048},
                                        {1051, 1050}, {1063, 1062}, {1067, 1066}, {1071, 1070},
                                        {1075, 1074}, {1080, 1079}, {1084, 1083}, {1088, 1087}};
    for (const auto& [read, value] : rows) {
        Press(read);
        EXPECT_FALSE(Text(value).isEmpty()) << read;
    }
    EXPECT_EQ(Text(1074), "7");
    EXPECT_EQ(Text(1048), "12");
    EXPECT_EQ(Text(1079), "2930");
    Look("settings-elchem");
}

TEST_F(ElchemPanelTest, OxygenGainAndOpticalLimit) {
    StartModule({{"type", "Oksik"}});
    Show<IntdlgOksik>();
    Choose(1053, 4);  // "5 - КУ = 20,25"
    Press(1058);
    EXPECT_EQ(ModuleSetting(P::RG), "5");
    Press(1043);
    Press(1045);
    EXPECT_EQ(Text(1044), "5");
    Look("settings-oksik");

    StartModule({{"type", "OptoDyn"}});
    Show<IntdlgOpto>();
    EXPECT_EQ(Text(1139), "100");
    Type(1139, "50");
    Press(1140);
    EXPECT_EQ(ModuleSetting(P::LE), "50.0");
    Press(1138);
    EXPECT_EQ(Text(1137), "50.0");
    Look("settings-opto");
}

// Commands are enabled only while a sensor value may be read: not while a read runs; the
// editors and the polynomial button stay usable.
TEST_F(ElchemPanelTest, CommandsFollowTheEngineState) {
    // A module slow enough that the read is still running when the panel hears of its start.
    StartModule({{"type", "Elchem"}, {"answer_delay_ms", 300}});
    auto& panel = Show<IntdlgElchem>();
    auto* read = RequireControl<QPushButton>(&panel, 1043);
    auto* write = RequireControl<QPushButton>(&panel, 1089);
    EXPECT_TRUE(read->isEnabled());
    read->click();
    DeliverPosted();
    EXPECT_FALSE(read->isEnabled());
    EXPECT_FALSE(write->isEnabled());
    EXPECT_TRUE(RequireControl<QComboBox>(&panel, 1090)->isEnabled());
    EXPECT_TRUE(RequireControl<QPushButton>(&panel, 1145)->isEnabled());
    ASSERT_TRUE(WaitForIdle());
    DeliverPosted();
    EXPECT_TRUE(read->isEnabled());
    EXPECT_TRUE(write->isEnabled());
}

class PolynomialDialogTest : public SettingsPanelTest {
  protected:
    IntdlgElchemPoly& Open(PolynomialRowsPanel& panel) {
        Press(PolynomialRowsPanel::kOpenPolynomial);
        EXPECT_NE(panel.PolynomialDialog(), nullptr);
        return *panel.PolynomialDialog();
    }
    std::vector<QString> Edits(const IntdlgElchemPoly& dialog) {
        std::vector<QString> texts;
        for (int i = 0; i < 5; ++i) {
            texts.push_back(dialog.Edit(i)->text());
        }
        return texts;
    }
    void Put(IntdlgElchemPoly& dialog, const QString& name, std::vector<QString> values) {
        for (int i = 0; i < 5; ++i) {
            dialog.Edit(i)->setText(values[static_cast<std::size_t>(i)]);
        }
        dialog.Profiles()->setEditText(name);
        Press(IntdlgElchemPoly::kSave, &dialog);
    }
};

const std::vector<QString> kDefaults = {"1", "0", "0", "0", "0"};

TEST_F(PolynomialDialogTest, NoProfilesThenAppendAndReplaceInPlace) {
    StartModule({{"type", "Elchem"}});
    auto& panel = Show<IntdlgElchem>();
    IntdlgElchemPoly& dialog = Open(panel);
    EXPECT_EQ(dialog.List(), PolyProfileList::kLmp);
    EXPECT_EQ(dialog.Profiles()->count(), 0);
    EXPECT_EQ(Edits(dialog), kDefaults);

    Put(dialog, "A", {"1.1", "0.1", "0", "0", "0"});
    Put(dialog, " B ", {"2", "0.2", "0", "0", "0.5"});
    EXPECT_EQ(dialog.Profiles()->currentText(), "B");  // the new one, last
    Put(dialog, "A", {"1.5", "0.1", "0", "0", "0"});
    EXPECT_EQ(dialog.Profiles()->count(), 2);
    EXPECT_EQ(dialog.Profiles()->itemText(0), "A");  // replaced where it stood
    EXPECT_EQ(dialog.Profiles()->currentText(), "A");

    const auto stored = ReadPolyProfiles(*StoredSettings(), PolyProfileList::kLmp);
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[0], (LmpPolyProfile{"A", {"1.5", "0.1", "0", "0", "0"}}));
    EXPECT_EQ(stored[1].name, "B");
    EXPECT_TRUE(ReadPolyProfiles(*StoredSettings(), PolyProfileList::kOksikLmp).empty());

    // Choosing a profile loads it; the coefficients go to the sensor and come back.
    dialog.Profiles()->setCurrentIndex(1);
    emit dialog.Profiles()->activated(1);
    EXPECT_EQ(Edits(dialog), (std::vector<QString>{"2", "0.2", "0", "0", "0.5"}));
    Press(IntdlgElchemPoly::kWrite, &dialog);
    EXPECT_EQ(ModuleSetting(P::K4), "0.5");
    Press(IntdlgElchemPoly::kRead, &dialog);
    EXPECT_EQ(Text(IntdlgElchemPoly::kFirstValue, &dialog), "2");
    EXPECT_EQ(Text(IntdlgElchemPoly::kFirstValue + 8, &dialog), "0.5");
    Look("settings-polynomial", &dialog);
}

// An empty coefficient or name saves nothing; a name not in the list loads the defaults.
TEST_F(PolynomialDialogTest, EmptyEntriesAndUnknownNames) {
    StartModule({{"type", "Oksik"}});
    auto& panel = Show<IntdlgOksik>();
    IntdlgElchemPoly& dialog = Open(panel);
    EXPECT_EQ(dialog.List(), PolyProfileList::kOksikLmp);
    Put(dialog, "O2", {"1", "", "0", "0", "0"});
    Put(dialog, "  ", {"1", "2", "0", "0", "0"});
    EXPECT_EQ(dialog.Profiles()->count(), 0);

    const std::size_t mark = TraceSize();
    dialog.Edit(2)->setText(" ");
    Press(IntdlgElchemPoly::kWrite, &dialog);
    EXPECT_EQ(TextRequests(mark), std::vector<std::string>{});
}

// The dialog is the panel's: opened once; Enter leaves it open, Esc closes it, and so does the
// page when it hides the panel.
TEST_F(PolynomialDialogTest, ClosedByEscOrWhenThePanelIsHidden) {
    StartModule({{"type", "Elchem"}});
    auto& panel = Show<IntdlgElchem>();
    IntdlgElchemPoly* first = &Open(panel);
    Press(PolynomialRowsPanel::kOpenPolynomial);
    EXPECT_EQ(panel.PolynomialDialog(), first);
    const std::size_t mark = TraceSize();
    QTest::keyClick(first->Edit(0), Qt::Key_Return);
    DeliverPosted();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(TextRequests(mark), std::vector<std::string>{});
    QTest::keyClick(first->Edit(0), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.PolynomialDialog(), nullptr);

    Open(panel);
    panel.hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.PolynomialDialog(), nullptr);
}

}  // namespace
}  // namespace kavrim::ui::test
