// SPDX-License-Identifier: GPL-3.0-or-later
// "Дополнительные параметры" (what the loop polls and the graph draws) and "Ошибки сенсора".
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <algorithm>

#include "core/sensorproto/SensorParameters.h"
#include "sim/SimDetector.h"
#include "ui/calibration/CalibrationPageFixture.h"
#include "ui/calibration/DevErrorMessageDlg.h"
#include "ui/calibration/MoreloopDlg.h"
#include "ui/graph/GraphWnd.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui::test {
namespace {

void ClickBox(MoreloopDlg* dialog, int id) {
    RequireControl<QCheckBox>(dialog, id)->click();
    DeliverPosted();
}

// Only the heater's voltage of the three shunt voltages is drawn when only its box is checked;
// closing the dialog stops the polling, reopening it restores the same boxes.
TEST_F(CalibrationPageTest, SemiconductorExtras) {
    UseModules({{1, {{"type", "Semi"}}}});
    Open();
    MoreloopDlg* dialog = Page().Extras(MoreloopFamily::kSemi);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Дополнительные параметры");
    // Nothing starts checked for this family.
    EXPECT_FALSE(Page().BuildLoopRequest().voltages);
    ClickBox(dialog, 1071);
    ClickBox(dialog, 1086);
    ClickBox(dialog, 1070);  // the sensor resistance: polled, not drawn
    LoopMeasurementRequest request = Page().BuildLoopRequest();
    EXPECT_TRUE(request.voltages);
    EXPECT_TRUE(request.sensorResistance);
    EXPECT_EQ(Page().Graph()->Model().Slots(), (GraphWnd::SlotIds{0, 6, -1, -1}));
    EXPECT_TRUE(WaitUntil([&] { return Engine().CopySensorState().voltages.valid; }));
    EXPECT_TRUE(WaitUntil([&] { return !RequireControl<QLabel>(dialog, 1081)->text().isEmpty(); }));
    EXPECT_EQ(CutOffTexts(*dialog), std::vector<QString>{});
    test::Screenshot(*dialog, "calibration-extras-semi");

    dialog->reject();
    DeliverPosted();
    ASSERT_EQ(Page().Extras(MoreloopFamily::kSemi), nullptr);
    request = Page().BuildLoopRequest();
    EXPECT_FALSE(request.voltages);
    EXPECT_FALSE(request.sensorResistance);
    EXPECT_EQ(Page().Graph()->Model().Slots(), (GraphWnd::SlotIds{0, -1, -1, -1}));

    Click(C::kMore);
    DeliverPosted();
    dialog = Page().Extras(MoreloopFamily::kSemi);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(RequireControl<QCheckBox>(dialog, 1071)->isChecked());
    EXPECT_TRUE(RequireControl<QCheckBox>(dialog, 1086)->isChecked());
    EXPECT_FALSE(RequireControl<QCheckBox>(dialog, 1085)->isChecked());
    EXPECT_TRUE(Page().BuildLoopRequest().voltages);
    EXPECT_EQ(Page().Graph()->Model().Slots(), (GraphWnd::SlotIds{0, 6, -1, -1}));
}

// At most four series: the concentration, then the extras in table order.
TEST_F(CalibrationPageTest, PowerModeExtrasFillAtMostFourSeries) {
    UseModules({{1, {{"type", "TcatPWR"}}}});
    Open();
    MoreloopDlg* dialog = Page().Extras(MoreloopFamily::kTCatpwr);
    ASSERT_NE(dialog, nullptr);
    for (int id : {1019, 1083, 1084, 1114, 1115, 1116, 1117}) {
        ClickBox(dialog, id);
    }
    EXPECT_EQ(Page().Graph()->Model().Slots(), (GraphWnd::SlotIds{0, 11, 12, 15}));
    // A "на график" box alone changes only the graph.
    ClickBox(dialog, 1083);
    EXPECT_EQ(Page().Graph()->Model().Slots(), (GraphWnd::SlotIds{0, 12, 15, 16}));
    Click(C::kConcentrationOnGraph);
    EXPECT_EQ(Page().Graph()->Model().Slots(), (GraphWnd::SlotIds{12, 15, 16, 17}));
    EXPECT_TRUE(Page().BuildLoopRequest().heaterPowers);
    EXPECT_EQ(CutOffTexts(*dialog), std::vector<QString>{});
    test::Screenshot(*dialog, "calibration-extras-tcatpwr");
}

// What the page's PID and log panels ask for: the page polls nothing of its own any more.
TEST_F(CalibrationPageTest, PidPanelClearsThePagesPolling) {
    Open();
    MoreloopDlg* dialog = Page().Extras(MoreloopFamily::kElchem);
    ASSERT_NE(dialog, nullptr);
    Page().PidPanelActivated();
    DeliverPosted();
    EXPECT_FALSE(Control<QCheckBox>(C::kConcentration)->isChecked());
    EXPECT_FALSE(RequireControl<QCheckBox>(dialog, 1030)->isChecked());
    EXPECT_TRUE(RequireControl<QCheckBox>(dialog, 1059)->isChecked());
    EXPECT_TRUE(Page().BuildLoopRequest().IsEmpty());
}

// The extras window stays across re-reads (F2, another channel of the same type): the same
// window, where the user moved it.
TEST_F(CalibrationPageTest, TheExtrasWindowStaysAcrossRereads) {
    UseModules({{1, {{"type", "Elchem"}}}, {2, {{"type", "Elchem"}}}});
    Open();
    QPointer<MoreloopDlg> dialog = Page().Extras(MoreloopFamily::kElchem);
    ASSERT_NE(dialog, nullptr);
    const QPoint moved = dialog->pos() + QPoint(40, 30);
    dialog->move(moved);
    const auto expectKept = [&](const char* after) {
        DeliverPosted();
        EXPECT_EQ(Page().Extras(MoreloopFamily::kElchem), dialog.data()) << after;
        ASSERT_NE(dialog, nullptr) << after;
        EXPECT_EQ(dialog->pos(), moved) << after;
        EXPECT_TRUE(dialog->isVisible()) << after;
    };
    ForwardedKey(ForwardedKeyEvent::kF2);
    WaitForReread();
    expectKept("F2");
    SelectChannel(1);
    expectKept("another channel of the same type");
}

// The extras window of every family opens where it covers no control of the page, at the
// window's starting size: the semiconductor and power-mode ones are taller than the graph that
// two settings columns leave, and opened over the calibration panel's first rows.
TEST_F(CalibrationPageTest, EveryExtrasWindowOpensWhereItCoversNoControl) {
    const struct {
        const char* type;
        MoreloopFamily family;
    } cases[] = {
        {"Elchem", MoreloopFamily::kElchem},
        {"TcatBrdg", MoreloopFamily::kTCatBrdg},
        {"Semi", MoreloopFamily::kSemi},
        {"TcatPWR", MoreloopFamily::kTCatpwr},
    };
    UseModules({{1, {{"type", cases[0].type}}},
                {2, {{"type", cases[1].type}}},
                {3, {{"type", cases[2].type}}},
                {4, {{"type", cases[3].type}}}});
    Open();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].type);
        SelectChannel(i);
        const MoreloopDlg* extras = Page().Extras(cases[i].family);
        ASSERT_NE(extras, nullptr);
        EXPECT_EQ(ControlsUnder(extras->frameGeometry(), Page()), std::vector<QString>{});
    }
}

class SensorErrorsTest : public CalibrationPageTest {
  protected:
    void SetFault(std::uint32_t flags) {
        ASSERT_TRUE(Sim().WithDetector([flags](sim::SimDetector& detector) {
            detector.Model().Modules().ModuleOf(1)->SetFault(SensorParameter::DT, flags);
        }));
    }
    DevErrorMessageDlg* Errors() { return Window().SensorErrors(); }
    QStringList Lines() {
        QStringList lines;
        for (int i = 0; i < Errors()->List()->count(); ++i) {
            lines.push_back(Errors()->List()->item(i)->text());
        }
        return lines;
    }
};

// The window opens on the first error answer, lists the faults in bit order, rebuilds its list
// only when the faults change and stays open, empty, when they clear.
TEST_F(SensorErrorsTest, FaultsInBitOrderUntilTheyClear) {
    Open();
    // Only the concentration is polled, so that each cycle brings one error answer.
    Page().Extras(MoreloopFamily::kElchem)->reject();
    EXPECT_EQ(Errors(), nullptr);
    SetFault(0b101);
    ASSERT_TRUE(WaitUntil([&] { return Errors() != nullptr && Lines().size() == 2; }));
    EXPECT_EQ(Errors()->windowTitle(), "Ошибки сенсора");
    EXPECT_EQ(Lines().front(), "Нагреватель отключен");
    EXPECT_EQ(Lines().back(),
              "Слишком высокое сопротивление нагревателя измерительного канала (обрыв)");
    EXPECT_LE(Errors()->frameGeometry().bottom(), Window().frameGeometry().top());
    test::Screenshot(*Errors(), "calibration-sensor-errors");
    // More answers with the same faults rebuild nothing.
    const int rebuilds = Errors()->Rebuilds();
    const std::size_t mark = Trace().size();
    ASSERT_TRUE(WaitUntil([&] {
        const auto texts = TextRequests(mark);
        return std::count(texts.begin(), texts.end(), "@RRDT") >= 2;
    }));
    DeliverPosted();
    EXPECT_EQ(Errors()->Rebuilds(), rebuilds);

    SetFault((1u << 7) | (1u << 9));
    ASSERT_TRUE(WaitUntil([&] {
        return Lines() == QStringList{"Неизвестная ошибка", "Неизвестная ошибка"};
    }));

    SetFault(0);
    ASSERT_TRUE(WaitUntil([&] { return Errors() != nullptr && Lines().isEmpty(); }));
    EXPECT_TRUE(Errors()->isVisible());
}

}  // namespace
}  // namespace kavrim::ui::test
