// SPDX-License-Identifier: GPL-3.0-or-later
// The PID and internal-log panels and the log graph against the stand-in detector's modules.

#include <QFile>

#include "core/base/Cp1251.h"
#include "ui/calibration/settings/IntlogGraphFrame.h"
#include "ui/calibration/settings/IntlogListCtrl.h"
#include "ui/calibration/settings/IntlogPanel.h"
#include "ui/calibration/settings/SettingsPanelFixture.h"
#include "ui/graph/GraphWnd.h"

namespace kavrim::ui::test {
namespace {

using P = SensorParameter;
using L = IntlogPanel;
using Texts = std::vector<std::string>;

class IntlogPanelTest : public SettingsPanelTest {
  protected:
    std::vector<QString> ColumnNames(IntlogPanel& panel) {
        return {panel.LogList().ColumnName(0), panel.LogList().ColumnName(1),
                panel.LogList().ColumnName(2), panel.LogList().ColumnName(3)};
    }
    QStringList FileLines(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // The file is in Windows-1251.
        return QString::fromStdString(Cp1251ToUtf8(file.readAll().toStdString()))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// The semiconductor's own log parameters 3, 0, 5 with period code 19.
TEST_F(IntlogPanelTest, LogParametersShowInListsAndColumns) {
    StartModule({{"type", "Semi"}});
    auto& panel = Show<IntdlgSemiLog>();
    EXPECT_EQ(host.pidActivations, 1);
    EXPECT_EQ(Text(L::kHeatingEdit), "400");
    EXPECT_EQ(Text(L::kPEdit), "100");
    EXPECT_EQ(Text(L::kIEdit), "50");
    EXPECT_EQ(Text(L::kDEdit), "0");
    EXPECT_EQ(Text(L::kP1), "нет");
    EXPECT_EQ(Text(L::kPeriod), "1 мс");

    Press(L::kParametersRead);
    EXPECT_EQ(Text(L::kP1), "V на нагревателе");
    EXPECT_EQ(Text(L::kP2), "нет");
    EXPECT_EQ(Text(L::kP3), "R датчика");
    EXPECT_EQ(Text(L::kPeriod), "20 мс");
    EXPECT_EQ(ColumnNames(panel), (std::vector<QString>{"#", "V на нагревателе", "R датчика", ""}));

    // Written back from the lists: codes, then the period in ms minus 1.
    Choose(L::kP2, 6);
    Choose(L::kPeriod, 3);
    Press(L::kParametersWrite);
    EXPECT_EQ(ModuleSetting(P::LP), "3,6,5,9");
}

TEST_F(IntlogPanelTest, NewLogReadShownSavedAndDrawn) {
    StartModule({{"type", "Semi"}});
    auto& panel = Show<IntdlgSemiLog>();
    // Nothing is logged until the parameters are known.
    EXPECT_FALSE(RequireControl<QPushButton>(&panel, L::kLogRead)->isEnabled());
    EXPECT_FALSE(RequireControl<QPushButton>(&panel, IntdlgSemiLog::kCreate)->isEnabled());
    Reread();
    Press(L::kParametersRead);
    Press(L::kHeatingRead);
    Press(L::kPidRead);
    EXPECT_EQ(Text(L::kHeatingValue), "400");

    // "Создать" writes the temperature the sensor reported, not the edit.
    Type(L::kHeatingEdit, "420");
    const std::size_t mark = TraceSize();
    Press(IntdlgSemiLog::kCreate);
    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,1", "@WCTG ***,400"}));

    Press(L::kLogRead);
    ASSERT_EQ(panel.LogList().RowCount(), 20);
    EXPECT_EQ(Text(L::kCount), "20");
    EXPECT_EQ(panel.LogList().CellText(19, 0), "20");
    EXPECT_FALSE(panel.LogList().CellText(0, 2).isEmpty());
    EXPECT_TRUE(panel.LogList().CellText(0, 3).isEmpty());
    Look("settings-semi-log");

    const QString path = Folder().File("saved.csv").c_str();
    Ask().AnswerSaveFile(path);
    Press(L::kSave);
    const QStringList lines = FileLines(path);
    ASSERT_EQ(lines.size(), 22) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], "PID P:100 I:50 D:0");
    EXPECT_EQ(lines[1], "V на нагревателе;нет;R датчика");
    EXPECT_EQ(lines[2], panel.LogList().CellText(0, 1).replace('.', ',') + ";" +
                            panel.LogList().CellText(0, 2).replace('.', ','));

    Press(L::kGraph);
    EXPECT_EQ(host.graphRequests, 1);
    IntlogGraphFrame frame(Context());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.size(), QSize(600, 400));
    EXPECT_EQ(frame.Graph().Model().Points().Size(), 20U);
    EXPECT_EQ(frame.Graph().Model().Slots()[0], 6);
    EXPECT_EQ(frame.Graph().Model().Slots()[1], 4);
    EXPECT_TRUE(frame.Graph().Model().Series()[0].drawn);
    EXPECT_EQ(frame.Graph().Model().TimeStep(), 20);
    Look("intlog-graph", &frame);

    // A new read empties the log first; the graph follows.
    Press(L::kLogRead);
    EXPECT_EQ(frame.Graph().Model().Points().Size(), 20U);
}

// A log of one record draws nothing; two records draw two points.
TEST_F(IntlogPanelTest, GraphOfOneAndOfTwoRecords) {
    StartModule({{"type", "Semi"}, {"intlog_lines", {"LOG;3;0;5", "1.5;2.5"}}});
    Show<IntdlgSemiLog>();
    Reread();
    Press(L::kParametersRead);
    Press(L::kLogRead);
    IntlogGraphFrame one(Context());
    EXPECT_EQ(one.Graph().Model().Slots()[0], -1);
    EXPECT_FALSE(one.Graph().Model().Series()[0].drawn);

    StartModule({{"type", "Semi"}, {"intlog_lines", {"LOG;3;0;5", "1.5;2.5", "2;3500"}}});
    Reread();
    Press(L::kParametersRead);
    Press(L::kLogRead);
    IntlogGraphFrame two(Context());
    ASSERT_EQ(two.Graph().Model().Points().Size(), 2U);
    EXPECT_TRUE(two.Graph().Model().Series()[0].drawn);
    EXPECT_TRUE(two.Graph().Model().Series()[1].drawn);
}

// The heater switch shows the heater's state and turns it the other way.
TEST_F(IntlogPanelTest, HeaterSwitch) {
    StartModule({{"type", "Semi"}});
    auto& panel = Show<IntdlgSemiLog>();
    auto* heater = RequireControl<QPushButton>(&panel, L::kHeaterSwitch);
    EXPECT_EQ(heater->text(), "");
    EXPECT_FALSE(heater->isEnabled());
    // The heating state comes with the page's re-read of the sensor.
    ASSERT_TRUE(Engine().ReadSensorValue(17));
    ASSERT_TRUE(WaitForIdle());
    DeliverPosted();
    EXPECT_EQ(heater->text(), "Нагрев включен");
    Press(L::kHeaterSwitch);
    EXPECT_EQ(ModuleSetting(P::WH), "0");
    EXPECT_EQ(heater->text(), "Нагрев выключен");
    Press(L::kHeaterSwitch);
    EXPECT_EQ(ModuleSetting(P::WH), "2");
}

// The power-mode lists have no code 1: it shows "нет", and "АЦП на ключе" writes 2.
TEST_F(IntlogPanelTest, PowerModeCodesAndNewLog) {
    StartModule({{"type", "TcatPWR"}, {"values", {{"LP", "1,6,0,99"}}}});
    auto& panel = Show<IntdlgTCatpwrLog>();
    Reread();
    EXPECT_EQ(Text(L::kHeatingEdit), "450");
    EXPECT_EQ(Text(L::kPEdit), "10");
    EXPECT_EQ(Text(L::kIEdit), "200");
    Press(L::kParametersRead);
    EXPECT_EQ(Text(L::kP1), "нет");
    EXPECT_EQ(Text(L::kP2), "T нагревателя");
    EXPECT_EQ(Text(L::kPeriod), "100 мс");
    EXPECT_EQ(ColumnNames(panel)[1], "T нагревателя");
    Choose(L::kP1, 1);  // "АЦП на ключе"
    Press(L::kParametersWrite);
    EXPECT_EQ(ModuleSetting(P::LP), "2,6,0,99");

    Choose(L::kStartCondition, 1);
    Choose(L::kChannel, 1);
    const std::size_t mark = TraceSize();
    Press(IntdlgTCatpwrLog::kCreate);
    EXPECT_EQ(TextRequests(mark), (Texts{"@MWSW ***,1", "@WCLS ***,1,1"}));
    Press(L::kLogRead);
    EXPECT_EQ(panel.LogList().RowCount(), 20);
    Look("settings-tcat-power-log");
}

// A period code of 100 or more leaves the period list without a selection.
TEST_F(IntlogPanelTest, PeriodBeyondTheListSelectsNothing) {
    StartModule({{"type", "Semi"}, {"values", {{"LP", "1,0,0,100"}}}});
    Show<IntdlgSemiLog>();
    Press(L::kParametersRead);
    EXPECT_EQ(RequireControl<QComboBox>(&Panel(), L::kPeriod)->currentIndex(), -1);
    Press(L::kParametersWrite);  // no selection counts as the first item
    EXPECT_EQ(ModuleSetting(P::LP), "1,0,0,0");
}

}  // namespace
}  // namespace kavrim::ui::test
