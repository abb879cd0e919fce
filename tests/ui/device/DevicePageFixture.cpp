// SPDX-License-Identifier: GPL-3.0-or-later
#include "DevicePageFixture.h"

namespace kavrim::ui::test {

// The watcher is installed before the window starts, so that no message box can appear unrecorded.
// It tells the two kinds of box apart by the cancel button: a question has one, an outcome has
// none.
void DevicePageTest::StartOnDeviceTab(bool fastExchange) {
    Ask().Watch([this](const ScriptedInteraction::Call& call) {
        if (call.kind != ScriptedInteraction::CallKind::kMessage) {
            return;
        }
        // A question before a write that would destroy something: answered as the test says.
        if (call.box.withCancel) {
            questions_.push_back(call.box.text);
            // Pushed together with the question's text, so both lists share an index. They must be
            // cleared together if a test wants them to stay in step.
            writesAtQuestions_.push_back(TracedWrites().size());
            Ask().AnswerMessage(answerQuestion_ ? answerQuestion_(call.box.text)
                                                : answerQuestions_);
            return;
        }
        // The page's outcome box; the main window has no boxes of its own here.
        EXPECT_EQ(call.box.caption, "Запись") << call.box.text.toStdString();
        // The marks and the status line are copied while the box is up, because the page removes
        // the marks once the box is closed.
        SeenOutcome seen{call.box.text, call.box.icon, {}, Window().LinkStatus()};
        for (int row = 0; row < Grid()->RowCount(); ++row) {
            seen.images.push_back(Grid()->CellImageAt(row, ModbusListCtrl::kNameColumn));
        }
        outcomes_.push_back(std::move(seen));
    });
    StartOn(CKavrimTekSetupDlg::kDeviceTab, fastExchange);
}

void DevicePageTest::WaitForRead() {
    // An idle engine with a ready link is not enough, as the page may not yet have shown the
    // values; a filled record count tells that it has.
    ASSERT_TRUE(WaitUntil([&] {
        return Engine().State() == kEngineIdle && Engine().LinkState() == kLinkReady &&
               !ReadBack()->CellText(ModbusRdListCtrl::kMeRecordsRow, 1).isEmpty();
    }));
}

void DevicePageTest::EditValue(int row, const QVariant& value) {
    GridModel& model = Grid()->Model();
    ASSERT_TRUE(model.setData(model.index(row, ModbusListCtrl::kValueColumn), value, Qt::EditRole))
        << "row " << row;
}

void DevicePageTest::SetGroup(int row, bool checked) {
    GridModel& model = Grid()->Model();
    ASSERT_TRUE(model.setData(model.index(row, ModbusListCtrl::kNameColumn),
                              checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole))
        << "row " << row;
}

std::vector<TracedRequest> DevicePageTest::TracedWrites() const {
    // The qualified name is needed: inside the class, the bare name would find this member and not
    // the free function.
    return kavrim::test::TracedWrites(Trace());
}

}  // namespace kavrim::ui::test
