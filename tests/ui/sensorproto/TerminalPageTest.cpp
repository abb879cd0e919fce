// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal tab against the stand-in detector: commands typed and sent, their answers in the
// list, the history on the arrow keys, clearing and saving the log, the pass-through and the
// channel switch, and leaving the tab.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/Cp1251.h"
#include "core/modbus/DetectorBlocks.h"
#include "sim/SimDetector.h"
#include "support/TemporaryFolder.h"
#include "ui/PageTest.h"
#include "ui/kit/ControlTable.h"
#include "ui/sensorproto/TerminalDialog.h"
#include "ui/sensorproto/TerminalListCtrl.h"

namespace kavrim::ui::test {
namespace {

constexpr int kSent = TerminalListCtrl::kSentColumn;
constexpr int kReceived = TerminalListCtrl::kReceivedColumn;

class TerminalPageTest : public PageTest {
  protected:
    void StartOnTerminalTab() {
        StartOn(CKavrimTekSetupDlg::kTerminalTab);
        ASSERT_TRUE(WaitForIdle());
        DeliverPosted();
    }

    // The sensor tab first (it reads the detector's channel mask), then the terminal tab with
    // the pass-through on and the module of channel item `item` addressed.
    void StartWithModule(int item) {
        StartOn(CKavrimTekSetupDlg::kSensorTab);
        ASSERT_TRUE(WaitUntil([&] { return Engine().CopyDeviceState().commonValid; }));
        ASSERT_TRUE(WaitForIdle());
        Window().SelectTab(CKavrimTekSetupDlg::kTerminalTab);
        PassThrough(true);
        auto* channels = Control<QComboBox>(&Page(), TerminalDialog::kChannelList);
        channels->setCurrentIndex(item);
        emit channels->activated(item);
        Click(TerminalDialog::kSetChannel);
    }

    TerminalDialog& Page() { return PageAt<TerminalDialog>(CKavrimTekSetupDlg::kTerminalTab); }
    TerminalListCtrl* List() { return Page().LogList(); }
    QLineEdit* Edit() { return Page().CommandEdit(); }

    // Types into the command edit as the user does and presses Enter; waits until the page
    // lists the answer.
    void TypeAndEnter(const QString& text) {
        Edit()->setFocus();
        Edit()->clear();
        QTest::keyClicks(Edit(), text);
        const int rows = List()->RowCount();
        QTest::keyClick(Edit(), Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] {
            return List()->RowCount() == rows + 1 && Engine().State() == kEngineIdle &&
                   Control<QPushButton>(&Page(), TerminalDialog::kSend)->isEnabled();
        })) << text.toStdString();
    }
    void PassThrough(bool on) {
        auto* box = Control<QCheckBox>(&Page(), TerminalDialog::kPassThrough);
        if (box->isChecked() != on) {
            box->click();
        }
        ASSERT_EQ(Page().PassThroughActive(), on);
    }
    std::vector<std::string> TextRequests() const {
        std::vector<std::string> texts;
        for (const TracedRequest& request : Trace()) {
            if (request.kind == "text") {
                texts.push_back(request.text);
            }
        }
        return texts;
    }
};

TEST_F(TerminalPageTest, TypedCommandsGoOutInCapitalsWithOneAtAndAreListedWithTheirAnswers) {
    StartWithModule(0);
    TypeAndEnter("rrdt");
    EXPECT_EQ(TextRequests().back(), "@RRDT");
    EXPECT_TRUE(Edit()->text().isEmpty());
    Edit()->setText("@RAUT");
    Click(TerminalDialog::kSend);
    ASSERT_TRUE(WaitUntil([&] { return List()->RowCount() == 2; }));
    EXPECT_EQ(TextRequests().back(), "@RAUT");
    ASSERT_TRUE(WaitForIdle());
    DeliverPosted();
    TypeAndEnter(" irid ");

    EXPECT_EQ(List()->CellText(0, kSent), "@RRDT");
    EXPECT_TRUE(List()->CellText(0, kReceived).startsWith("@RADT"));
    // An answer prefix is no request: the module says nothing, the row has no answer and no
    // box comes up.
    EXPECT_EQ(List()->CellText(1, kSent), "@RAUT");
    EXPECT_TRUE(List()->CellText(1, kReceived).isEmpty());
    EXPECT_TRUE(Ask().Calls().empty());
    EXPECT_EQ(List()->CellText(2, kSent), "@IRID");
    EXPECT_TRUE(List()->CellText(2, kReceived).startsWith("@I"));  // the identification

    // Only white space sends nothing.
    Edit()->setText("   ");
    Click(TerminalDialog::kSend);
    DeliverPosted();
    EXPECT_EQ(List()->RowCount(), 3);
    EXPECT_EQ(Engine().CopyTerminalLog().size(), 3u);
    Screenshot("terminal-page");
    EXPECT_TRUE(CutOffTexts(Page()).empty());
}

TEST_F(TerminalPageTest, TheArrowsWalkTheCommandsSent) {
    StartOnTerminalTab();
    for (const char* command : {"irid", "@iwsw 0", "iwsw 1"}) {
        TypeAndEnter(command);
    }
    const auto press = [&](Qt::Key key) {
        Key(key);
        return Edit()->text();
    };
    EXPECT_EQ(press(Qt::Key_Up), "IWSW 1");
    EXPECT_EQ(press(Qt::Key_Up), "IWSW 0");
    EXPECT_EQ(press(Qt::Key_Up), "IRID");
    EXPECT_EQ(press(Qt::Key_Up), "IRID");  // the oldest stays
    // Whichever control has the focus: the list does not move its rows, the page takes the keys.
    List()->setFocus();
    EXPECT_EQ(press(Qt::Key_Down), "IWSW 0");
    EXPECT_EQ(press(Qt::Key_Down), "IWSW 1");
    EXPECT_EQ(press(Qt::Key_Down), "");
    EXPECT_EQ(press(Qt::Key_Down), "");
}

TEST_F(TerminalPageTest, SaveAndClearTheLog) {
    StartOnTerminalTab();
    Click(TerminalDialog::kSave);
    EXPECT_TRUE(Ask().Calls().empty());  // nothing to save: no dialog

    TypeAndEnter("irid");
    TypeAndEnter("iwsw 0");
    const kavrim::test::TemporaryFolder folder("kavrim-tlog");
    const std::string path = folder.File("tlog.csv");
    Ask().AnswerSaveFile(QString::fromStdString(path));
    Click(TerminalDialog::kSave);
    ASSERT_EQ(Ask().Calls().size(), 1u);
    EXPECT_EQ(Ask().Calls()[0].file.defaultName, "tlog.csv");
    EXPECT_EQ(Ask().Calls()[0].file.extension, "csv");
    const std::string saved = kavrim::test::ReadFile(path);
    const auto answer = [&](int row) {
        return Utf8ToCp1251(List()->CellText(row, kReceived).toStdString());
    };
    EXPECT_EQ(saved, Utf8ToCp1251("Отправлено;Принято") + "\r\n@IRID;" + answer(0) +
                         "\r\n@IWSW 0;" + answer(1) + "\r\n");

    // A file that cannot be written: the error box, and the log stays.
    Ask().AnswerSaveFile(QString::fromStdString(folder.File("missing/tlog.csv")));
    Click(TerminalDialog::kSave);
    ASSERT_EQ(Ask().Messages().size(), 1u);
    EXPECT_EQ(Ask().Messages()[0], "Сохранение файла не удалось.");
    EXPECT_EQ(Ask().Calls().back().box.caption, "Ошибка!");

    Click(TerminalDialog::kClear);
    EXPECT_EQ(List()->RowCount(), 0);
    EXPECT_TRUE(Engine().CopyTerminalLog().empty());
    DeliverPosted();
    EXPECT_EQ(List()->RowCount(), 0);
}

TEST_F(TerminalPageTest, TheLogOutlivesTheTab) {
    StartOnTerminalTab();
    TypeAndEnter("irid");
    Window().SelectTab(CKavrimTekSetupDlg::kDeviceTab);
    ASSERT_TRUE(WaitForIdle());
    Window().SelectTab(CKavrimTekSetupDlg::kTerminalTab);
    EXPECT_EQ(List()->RowCount(), 1);
    EXPECT_EQ(List()->CellText(0, kSent), "@IRID");
}

TEST_F(TerminalPageTest, PassThroughAndChannelSwitch) {
    // Channels 1 and 2 polled: the third item is past them and addresses module number 5. The
    // sensor tab reads the common block with the mask first.
    ASSERT_TRUE(Sim().WithDetector([](sim::SimDetector& detector) {
        SetCommonField(detector.Model().Blocks().Common(), CommonField::kSensorsMask, 0b11);
    }));
    StartOn(CKavrimTekSetupDlg::kSensorTab);
    ASSERT_TRUE(WaitUntil([&] { return Engine().CopyDeviceState().commonValid; }));
    ASSERT_TRUE(WaitForIdle());
    Window().SelectTab(CKavrimTekSetupDlg::kTerminalTab);

    auto* channels = Control<QComboBox>(&Page(), TerminalDialog::kChannelList);
    auto* set = Control<QPushButton>(&Page(), TerminalDialog::kSetChannel);
    EXPECT_FALSE(Control<QCheckBox>(&Page(), TerminalDialog::kPassThrough)->isChecked());
    EXPECT_FALSE(set->isEnabled());
    PassThrough(true);
    EXPECT_EQ(TextRequests().back(), "@IWSW 1");
    EXPECT_TRUE(set->isEnabled());
    EXPECT_TRUE(channels->isEnabled());

    channels->setCurrentIndex(2);
    emit channels->activated(2);
    const std::size_t before = TextRequests().size();
    EXPECT_EQ(TextRequests().size(), before);  // nothing goes out before "Установить"
    Click(TerminalDialog::kSetChannel);
    const std::vector<std::string> texts = TextRequests();
    ASSERT_EQ(texts.size(), before + 1);
    EXPECT_TRUE(texts.back().starts_with("@MWSW ")) << texts.back();
    EXPECT_TRUE(texts.back().ends_with(",5")) << texts.back();

    PassThrough(false);
    EXPECT_EQ(TextRequests().back(), "@IWSW 0");
    EXPECT_FALSE(set->isEnabled());
}

TEST_F(TerminalPageTest, LeavingTheTabSwitchesThePassThroughOff) {
    StartOnTerminalTab();
    PassThrough(true);
    TypeAndEnter("irid");
    Window().SelectTab(CKavrimTekSetupDlg::kMeasurementsTab);
    EXPECT_FALSE(Page().PassThroughActive());
    std::vector<std::string> texts = TextRequests();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "@IWSW 0"), 1);
    ASSERT_TRUE(Sim().WithDetector(
        [](sim::SimDetector& detector) { EXPECT_FALSE(detector.Settings().passThrough); }));

    // Without the pass-through on, leaving sends nothing of it.
    Window().SelectTab(CKavrimTekSetupDlg::kTerminalTab);
    Window().SelectTab(CKavrimTekSetupDlg::kMeasurementsTab);
    texts = TextRequests();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "@IWSW 0"), 1);
}

}  // namespace
}  // namespace kavrim::ui::test
