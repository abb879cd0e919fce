// SPDX-License-Identifier: GPL-3.0-or-later
// The device parameter tab against the stand-in detector: reading, writing the checked groups,
// the write outcome and its marks, the serial number count, leaving the tab during a read, F2
// in the grid and how masked values look.
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "DevicePageFixture.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/DeviceReadBack.h"
#include "core/device/DeviceTestSupport.h"
#include "core/modbus/DetectorBlocks.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/settings/DeviceCommonSettings.h"
#include "sim/SimDetector.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui::test {
namespace {

using kavrim::test::RowOfKey;

constexpr int kAccessRegister = 0x090E;
const int kSerialRow = DeviceGroupRow(DeviceGroup::kCommons) + 1;

int Row(DeviceGroup group) {
    return DeviceGroupRow(group);
}

// The rows of a group's parameters.
std::vector<int> RowsOf(DeviceGroup group) {
    std::vector<int> rows;
    for (int row = Row(group) + 1; row < kDeviceCatalogueRowCount; ++row) {
        if (DeviceCatalogueRowAt(row)->kind == DeviceRowKind::kGroup) {
            break;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(DevicePageTest, F2FillsTheReadColumnAndTheReadBackGrid) {
    StartOnDeviceTab();
    WaitForRead();
    Key(Qt::Key_F2);
    EXPECT_EQ(Engine().State(), kEngineReadDeviceParameters);
    EXPECT_TRUE(Grid()->CellText(1, ModbusListCtrl::kReadColumn).isEmpty());  // cleared first
    WaitForRead();

    const struct {
        int row;
        const char* shown;
    } reads[] = {
        {kSerialRow, "00000041"},
        {RowOfKey("Timezone"), "+3:00"},
        {RowOfKey("SensorsMask"), "11111"},
        {RowOfKey("CommMode"), "WiFi"},
        {RowOfKey("DeviceIp"), "192.168.4.100"},
        {RowOfKey("DevicePort"), "502"},
    };
    for (const auto& read : reads) {
        EXPECT_EQ(Grid()->CellText(read.row, ModbusListCtrl::kReadColumn), read.shown)
            << "row " << read.row;
    }
    const QString password = Grid()->CellText(RowOfKey("WiFiPass"), ModbusListCtrl::kReadColumn);
    EXPECT_FALSE(password.isEmpty());
    EXPECT_FALSE(password.contains(QRegularExpression("[0-9A-Za-z]")));       // bullets only
    EXPECT_TRUE(Grid()->CellText(0, ModbusListCtrl::kReadColumn).isEmpty());  // group row

    EXPECT_EQ(ReadBack()->CellText(ModbusRdListCtrl::kFirmwareRow, 1), "KT-7 1.04.2");
    EXPECT_EQ(ReadBack()->CellText(ModbusRdListCtrl::kModuleFirmwareRow, 1), "KM-3 2.01.0");
    EXPECT_EQ(ReadBack()->CellText(ModbusRdListCtrl::kEventRecordsRow, 1), "300");
    EXPECT_EQ(ReadBack()->CellText(ModbusRdListCtrl::kMeRecordsRow, 1), "400");
    EXPECT_TRUE(ReadBack()
                    ->CellText(ModbusRdListCtrl::kDevEuiRow, 1)
                    .contains(QRegularExpression("^[0-9A-F]{16}$")));
    EXPECT_TRUE(ReadBack()
                    ->CellText(ModbusRdListCtrl::kClockRow, 1)
                    .contains(QRegularExpression(R"(^\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d$)")));
    EXPECT_TRUE(Control<QPushButton>(&Page(), ModbusDialog::kWrite)->isEnabled());
}

TEST_F(DevicePageTest, OnlyTheLoRaGroupWritesOnlyTheLoRaWanBlock) {
    StartOnDeviceTab();
    WaitForRead();
    for (std::size_t group = 0; group < kDeviceGroupCount; ++group) {
        SetGroup(Row(DeviceGroup(group)), DeviceGroup(group) == DeviceGroup::kLoRa);
    }
    Click(ModbusDialog::kClearJournals);
    Click(ModbusDialog::kSetCurrentTime);
    const int devAddr = RowOfKey("LoRaDevAddr");
    EditValue(devAddr, "1234abcd");
    const std::size_t writesBefore = TracedWrites().size();

    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }));

    EXPECT_EQ(outcomes_[0].text, "Запись выполнена успешно.");
    EXPECT_EQ(outcomes_[0].icon, MessageIcon::kInformation);
    for (int row = 0; row < kDeviceCatalogueRowCount; ++row) {
        if (!Grid()->IsGroupRow(row)) {
            EXPECT_EQ(outcomes_[0].images[static_cast<std::size_t>(row)],
                      row > Row(DeviceGroup::kLoRa) ? CellImage::kWritten : CellImage::kNone)
                << "row " << row;
        }
    }
    // Unlock, the block, lock: nothing else was written.
    std::vector<TracedRequest> writes = TracedWrites();
    writes.erase(writes.begin(), writes.begin() + static_cast<std::ptrdiff_t>(writesBefore));
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].address, kAccessRegister);
    EXPECT_EQ(writes[1].address, detector::kLoRaWanBlock);
    EXPECT_EQ(writes[1].result, 0);
    EXPECT_EQ(writes[2].address, kAccessRegister);
    ASSERT_TRUE(Sim().WithDetector([](sim::SimDetector& detector) {
        const LoRaWanBlock& block = detector.Model().Blocks().LoRaWan();
        EXPECT_EQ(GetNumberField(block, *FindBlockField(kLoRaWanBlockFields, "LoRaDevAddr")),
                  0x1234ABCDu);
    }));

    // The marks go and the detector is read again, showing what it took.
    EXPECT_EQ(Grid()->CellImageAt(devAddr, 0), CellImage::kNone);
    WaitForRead();
    EXPECT_EQ(Grid()->CellText(devAddr, ModbusListCtrl::kReadColumn), "1234ABCD");
}

TEST_F(DevicePageTest, ARefusedBlockMakesAPartialWriteWithItsRowsMarkedFailed) {
    StartOnDeviceTab();
    WaitForRead();
    ASSERT_TRUE(Sim().WithDetector([](sim::SimDetector& detector) {
        detector.Bank().MapHolding(detector::kCommonBlock, detector::kCommonBlockRegisters,
                                   [](std::uint16_t, std::span<const std::uint16_t>) {
                                       return sim::kExceptionDeviceFailure;
                                   });
    }));
    SetGroup(Row(DeviceGroup::kChannels), false);
    Click(ModbusDialog::kClearJournals);

    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }));

    EXPECT_EQ(outcomes_[0].text, "Запись выполнена частично!");
    EXPECT_EQ(outcomes_[0].icon, MessageIcon::kError);
    const auto image = [&](int row) { return outcomes_[0].images[static_cast<std::size_t>(row)]; };
    EXPECT_EQ(image(kSerialRow), CellImage::kWritten);
    EXPECT_EQ(image(kSerialRow + 1), CellImage::kWritten);  // verification date
    for (const DeviceGroup group :
         {DeviceGroup::kCommons, DeviceGroup::kSound, DeviceGroup::kScreen, DeviceGroup::kGnss}) {
        for (const int row : RowsOf(group)) {
            if (row > kSerialRow + 1) {
                EXPECT_EQ(image(row), CellImage::kFailed) << "row " << row;
            }
        }
    }
    for (const int row : RowsOf(DeviceGroup::kChannels)) {
        EXPECT_EQ(image(row), CellImage::kNone) << "row " << row;  // unchecked
    }
    for (const DeviceGroup group : {DeviceGroup::kModbus, DeviceGroup::kMqtt, DeviceGroup::kLoRa}) {
        for (const int row : RowsOf(group)) {
            EXPECT_EQ(image(row), CellImage::kWritten) << "row " << row;
        }
    }
    // Not a success: the serial number stays for this detector.
    EXPECT_EQ(ReadDeviceCommonSettings(*StoredSettings()).serial, 0u);
    EXPECT_EQ(Grid()->CellImageAt(RowOfKey("Timezone"), 0), CellImage::kNone);
    // And the detector is read again, showing the serial number it took.
    EXPECT_TRUE(WaitUntil(
        [&] { return Grid()->CellText(kSerialRow, ModbusListCtrl::kReadColumn) == "00000000"; }));
}

// A link that loses every third answer (the detector also comes back on a new connection): each
// item of the write is attempted and marked on its own, the lost ones failed, and the write ends
// partial after the last item and the lock, not at the first lost answer.
TEST_F(DevicePageTest, ALinkThatDropsAnswersStillAttemptsAndMarksEveryItem) {
    // Journals read empty: the write goes at once, with no archive read before it.
    ASSERT_TRUE(Sim().WithDetector([](sim::SimDetector& detector) {
        detector.Model().EventJournal().Clear();
        detector.Model().MeJournal().Clear();
    }));
    StartOnDeviceTab();
    WaitForRead();
    RestartSim({.dropEvery = 3});

    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }, 60'000));

    EXPECT_EQ(outcomes_[0].text, "Запись выполнена частично!");
    const std::vector<TracedRequest> writes = TracedWrites();  // since the detector came back
    ASSERT_FALSE(writes.empty());
    // Every block of the request went out, and the lock came last.
    const auto wrote = [&](int address) {
        return std::any_of(writes.begin(), writes.end(),
                           [&](const TracedRequest& write) { return write.address == address; });
    };
    for (const int address :
         {static_cast<int>(detector::kClock), static_cast<int>(detector::kCommonBlock),
          static_cast<int>(detector::kCommunicationBlock),
          static_cast<int>(detector::kLoRaWanBlock)}) {
        EXPECT_TRUE(wrote(address)) << std::hex << address;
    }
    EXPECT_EQ(writes.back().address, kAccessRegister);
    // Every row of a checked group carries a mark.
    for (const DeviceGroup group :
         {DeviceGroup::kCommons, DeviceGroup::kModbus, DeviceGroup::kLoRa}) {
        for (const int row : RowsOf(group)) {
            EXPECT_NE(outcomes_[0].images[static_cast<std::size_t>(row)], CellImage::kNone)
                << "row " << row;
        }
    }
}

// The same link from the start, as an engineer on a weak WiFi meets it: the page's own read runs
// over it as well. That read retries every read, so that no block of the write is missing: the
// write goes out whole and ends partial, each row marked, instead of sending the clock alone.
TEST_F(DevicePageTest, AReadOverALinkThatDropsAnswersLeavesNoBlockOutOfTheWrite) {
    RestartSim({.dropEvery = 5});
    // Journals read empty: the write goes at once, with no archive read before it.
    ASSERT_TRUE(Sim().WithDetector([](sim::SimDetector& detector) {
        detector.Model().EventJournal().Clear();
        detector.Model().MeJournal().Clear();
    }));
    StartOnDeviceTab();
    WaitForRead();
    const DeviceState read = Engine().CopyDeviceState();
    EXPECT_TRUE(read.commonValid);
    EXPECT_TRUE(read.communicationValid);
    EXPECT_TRUE(read.lorawanValid);

    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }, 60'000));
    EXPECT_EQ(outcomes_[0].text, "Запись выполнена частично!");
    const std::vector<TracedRequest> writes = TracedWrites();  // the read writes nothing
    const auto wrote = [&](int address) {
        return std::any_of(writes.begin(), writes.end(),
                           [&](const TracedRequest& write) { return write.address == address; });
    };
    for (const int address :
         {static_cast<int>(detector::kCommonBlock), static_cast<int>(detector::kCommunicationBlock),
          static_cast<int>(detector::kLoRaWanBlock)}) {
        EXPECT_TRUE(wrote(address)) << std::hex << address;
    }
    for (const DeviceGroup group :
         {DeviceGroup::kCommons, DeviceGroup::kModbus, DeviceGroup::kLoRa}) {
        for (const int row : RowsOf(group)) {
            EXPECT_NE(outcomes_[0].images[static_cast<std::size_t>(row)], CellImage::kNone)
                << "row " << row;
        }
    }
}

// A detector that refuses the unlock is no dead link: the outcome box stays the write's own, and
// the status line says what the detector answered.
TEST_F(DevicePageTest, ARefusedUnlockIsToldAsARefusalNotAsALostLink) {
    const struct {
        const char* name;
        bool wrongPassword;
        std::uint32_t busyWrites;
        const char* status;
    } cases[] = {
        {"wrong password", true, 0, "Прибор отказал: неверный пароль прибора (исключение 3)"},
        {"busy", false, 1000, "Прибор отказал: прибор занят (исключение 5)"},
    };
    StartOnDeviceTab();
    WaitForRead();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes_.clear();
        RestartSim({.busyWrites = c.busyWrites});
        AccessPasswords passwords = Context().passwords;
        passwords.device = c.wrongPassword ? "wrong" : Context().passwords.device;
        Engine().SetPasswords(passwords);
        ForwardedKey(ForwardedKeyEvent::kF1);
        ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }));
        EXPECT_EQ(outcomes_[0].text,
                  "Запись не удалась! Прибор или датчик не подключен или не отвечает.");
        EXPECT_TRUE(outcomes_[0].linkStatus.contains(c.status))
            << outcomes_[0].linkStatus.toStdString();
        EXPECT_FALSE(outcomes_[0].linkStatus.contains("не отвечает"));
        WaitForRead();
    }
    Context().CopyPasswordsToEngine();
}

TEST_F(DevicePageTest, ASuccessfulWriteCountsTheSerialNumberOn) {
    DeviceCommonSettings common;
    common.serial = 41;
    WriteDeviceCommonSettings(Context().Store(), common);
    StartOnDeviceTab();
    WaitForRead();
    EXPECT_EQ(Grid()->CellText(kSerialRow, ModbusListCtrl::kValueColumn), "00000041");

    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }));

    ASSERT_EQ(outcomes_[0].text, "Запись выполнена успешно.");
    EXPECT_EQ(Grid()->CellText(kSerialRow, ModbusListCtrl::kValueColumn), "00000042");
    EXPECT_EQ(ReadDeviceCommonSettings(*StoredSettings()).serial, 42u);
    WaitForRead();
    EXPECT_EQ(Grid()->CellText(kSerialRow, ModbusListCtrl::kReadColumn), "00000041");

    // Without group 0 the serial number is not written, and not counted on.
    outcomes_.clear();
    SetGroup(Row(DeviceGroup::kCommons), false);
    ForwardedKey(ForwardedKeyEvent::kF1);
    ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }));
    EXPECT_EQ(outcomes_[0].text, "Запись выполнена успешно.");
    EXPECT_EQ(Grid()->CellText(kSerialRow, ModbusListCtrl::kValueColumn), "00000042");
    EXPECT_EQ(ReadDeviceCommonSettings(*StoredSettings()).serial, 42u);
}

// F1 on a field detector: its journals' records and its verification date are asked about
// before anything is written, and a cancel writes nothing. Empty journals and the date the
// detector already has are written without a question.
// With the service history off nothing keeps the records of a clear.
class DevicePageWithoutHistoryTest : public DevicePageTest {
  protected:
    DevicePageWithoutHistoryTest() : DevicePageTest(TestHistory::kOff) {}
};

TEST_F(DevicePageWithoutHistoryTest, F1AsksBeforeClearingRecordsOrReplacingTheVerificationDate) {
    StartOnDeviceTab();
    WaitForRead();
    const DeviceState read = Engine().CopyDeviceState();
    const std::uint32_t events = *EventJournalRecordCount(read);
    const std::uint32_t measurements = *MeJournalRecordCount(read);
    ASSERT_GT(events + measurements, 0u);
    ASSERT_TRUE(read.verificationDateValid);
    const std::size_t writesBefore = TracedWrites().size();

    answerQuestions_ = false;
    Key(Qt::Key_F1);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0], QString("Журналы прибора содержат %1 и %2 записей. Очистить?")
                                 .arg(events)
                                 .arg(measurements));
    DeliverPosted();
    EXPECT_EQ(TracedWrites().size(), writesBefore) << "a cancel writes nothing";
    EXPECT_TRUE(outcomes_.empty());

    // Both asked and accepted: the write goes.
    questions_.clear();
    answerQuestions_ = true;
    Key(Qt::Key_F1);
    ASSERT_EQ(questions_.size(), 2u);
    EXPECT_TRUE(questions_[1].startsWith("Дата поверки прибора ")) << questions_[1].toStdString();
    EXPECT_EQ(writesAtQuestions_,
              std::vector<std::size_t>({writesBefore, writesBefore, writesBefore}))
        << "every question comes before the first write";
    ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }));
    EXPECT_EQ(outcomes_[0].text, "Запись выполнена успешно.");
    WaitForRead();

    // Now the journals are empty and the date is the one written: no question.
    questions_.clear();
    outcomes_.clear();
    Key(Qt::Key_F1);
    EXPECT_TRUE(questions_.empty()) << questions_[0].toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }));
}

TEST_F(DevicePageTest, LeavingTheTabDuringAReadStopsItWithoutAnUpdate) {
    StartOnDeviceTab(false);  // paced as a real link, so that the read is still running
    ASSERT_EQ(Engine().State(), kEngineReadDeviceParameters);
    ASSERT_TRUE(WaitUntil([&] { return Engine().LinkState() == kSeqReadDeviceParameters; }));

    Window().SelectTab(CKavrimTekSetupDlg::kTerminalTab);
    EXPECT_EQ(Engine().State(), kEngineIdle);
    EXPECT_NE(Engine().LinkState(), kSeqReadDeviceParameters);  // the worker has ended
    // What the worker posted before it ended reaches the page, which shows none of it.
    DeliverPosted();
    for (int row = 0; row < Grid()->RowCount(); ++row) {
        EXPECT_TRUE(Grid()->CellText(row, ModbusListCtrl::kReadColumn).isEmpty()) << row;
    }
    EXPECT_TRUE(ReadBack()->CellText(ModbusRdListCtrl::kClockRow, 1).isEmpty());
}

// F2 is the page's read, wherever the focus is: in the grid it opens no cell editor.
TEST_F(DevicePageTest, F2InTheFocusedGridReadsAndOpensNoEditor) {
    StartOnDeviceTab();
    WaitForRead();
    const int name = RowOfKey("CommName");
    Grid()->setFocus();
    Grid()->setCurrentIndex(Grid()->Model().index(name, ModbusListCtrl::kValueColumn));
    ASSERT_TRUE(WaitUntil([&] { return Grid()->hasFocus(); }));

    const auto editorOpen = [&] {
        const QList<QLineEdit*> editors = Grid()->viewport()->findChildren<QLineEdit*>();
        return std::any_of(editors.begin(), editors.end(),
                           [](const QLineEdit* editor) { return editor->isVisible(); });
    };
    Key(Qt::Key_F2);
    EXPECT_EQ(Engine().State(), kEngineReadDeviceParameters);
    EXPECT_FALSE(editorOpen());
    WaitForRead();
    EXPECT_FALSE(editorOpen());
}

// A password or key looks the same in the value to write and in the value read: one bullet per
// character, the same bullet, and at the page's starting size whole in both columns or cut in
// both (the read column is narrower by the scroll bar, the value column bold).
TEST_F(DevicePageTest, MaskedValuesLookAlikeInBothColumns) {
    StartOnDeviceTab();
    WaitForRead();
    for (const char* key : {"WiFiPass", "MqttPassword", "LoRaAppKey", "LoRaNwkKey"}) {
        const int row = RowOfKey(key);
        const QString toWrite = Grid()->ShownText(row, ModbusListCtrl::kValueColumn);
        const QString read = Grid()->CellText(row, ModbusListCtrl::kReadColumn);
        ASSERT_FALSE(read.isEmpty()) << key;
        EXPECT_EQ(QSet<QChar>(toWrite.begin(), toWrite.end()), QSet<QChar>{QChar(0x2022)}) << key;
        EXPECT_EQ(QSet<QChar>(read.begin(), read.end()), QSet<QChar>{QChar(0x2022)}) << key;
        std::vector<bool> whole;
        for (const int column : {ModbusListCtrl::kValueColumn, ModbusListCtrl::kReadColumn}) {
            QFont font = Grid()->font();
            font.setBold(column == ModbusListCtrl::kValueColumn);
            const QString& shown = column == ModbusListCtrl::kValueColumn ? toWrite : read;
            whole.push_back(QFontMetrics(font).horizontalAdvance(shown) + 8 <=
                            Grid()->columnWidth(column));
        }
        EXPECT_EQ(whole[0], whole[1]) << key;
    }
}

// The page as a user sees it after a read, for a person to look at.
TEST_F(DevicePageTest, RendersTheReadPage) {
    StartOnDeviceTab();
    WaitForRead();
    SetGroup(Row(DeviceGroup::kScreen), false);  // grey values
    Screenshot("device-page");
    EXPECT_EQ(CutOffTexts(Window()), std::vector<QString>{});
    // Every column of the parameter grid can be seen.
    for (int column = 0; column < 3; ++column) {
        EXPECT_GT(Grid()->columnWidth(column), 100) << column;
    }
    EXPECT_LE(Grid()->columnWidth(0) + Grid()->columnWidth(1) + Grid()->columnWidth(2),
              Grid()->viewport()->width());
}

}  // namespace
}  // namespace kavrim::ui::test
