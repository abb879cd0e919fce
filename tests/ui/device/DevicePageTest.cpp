// The device parameter tab against the stand-in detector: reading, writing the checked groups,
// the write outcome and its marks, the serial number count and leaving the tab during a read.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

#include "DevicePageFixture.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/modbus/DetectorBlocks.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/settings/DeviceCommonSettings.h"
#include "sim/SimDetector.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"
#include "ui/kit/MessageBoxes.h"

namespace kavrim::ui::test {
namespace {

constexpr int kAccessRegister = 0x090E;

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
        {1, "00000041"}, {3, "+3:00"},          {7, "11111"},
        {30, "WiFi"},    {38, "192.168.4.100"}, {39, "502"},
    };
    for (const auto& read : reads) {
        EXPECT_EQ(Grid()->CellText(read.row, ModbusListCtrl::kReadColumn), read.shown)
            << "row " << read.row;
    }
    const QString password = Grid()->CellText(36, ModbusListCtrl::kReadColumn);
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
    EXPECT_TRUE(Control<QPushButton>(Page(), ModbusDialog::kWrite)->isEnabled());
}

TEST_F(DevicePageTest, OnlyTheLoRaGroupWritesOnlyTheLoRaWanBlock) {
    StartOnDeviceTab();
    WaitForRead();
    for (std::size_t group = 0; group < kDeviceGroupCount; ++group) {
        SetGroup(Row(DeviceGroup(group)), DeviceGroup(group) == DeviceGroup::kLoRa);
    }
    Click(ModbusDialog::kClearJournals);
    Click(ModbusDialog::kSetCurrentTime);
    EditValue(53, "1234abcd");  // DevAddr
    const std::size_t writesBefore = TracedWrites().size();

    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitFor([&] { return !outcomes_.empty(); }));

    EXPECT_EQ(outcomes_[0].outcome, WriteOutcome::kSucceeded);
    EXPECT_EQ(outcomes_[0].text, "Запись выполнена успешно.");
    for (int row = 0; row < kDeviceCatalogueRowCount; ++row) {
        if (!Grid()->IsGroupRow(row)) {
            EXPECT_EQ(outcomes_[0].images[static_cast<std::size_t>(row)],
                      row > Row(DeviceGroup::kLoRa) ? CellImage::kWritten : CellImage::kNone)
                << "row " << row;
        }
    }
    // Unlock, the block, lock: nothing else was written.
    std::vector<TracedWrite> writes = TracedWrites();
    writes.erase(writes.begin(), writes.begin() + static_cast<std::ptrdiff_t>(writesBefore));
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].address, kAccessRegister);
    EXPECT_EQ(writes[1].address, detector::kLoRaWanBlock);
    EXPECT_EQ(writes[1].result, 0);
    EXPECT_EQ(writes[2].address, kAccessRegister);
    WithDetector([](sim::SimDetector& detector) {
        const LoRaWanBlock& block = detector.Model().Blocks().LoRaWan();
        EXPECT_EQ(GetNumberField(block, *FindBlockField(kLoRaWanBlockFields, "LoRaDevAddr")),
                  0x1234ABCDu);
    });

    // The marks go and the detector is read again, showing what it took.
    EXPECT_EQ(Grid()->CellImageAt(53, 0), CellImage::kNone);
    WaitForRead();
    EXPECT_EQ(Grid()->CellText(53, ModbusListCtrl::kReadColumn), "1234ABCD");
}

TEST_F(DevicePageTest, ARefusedBlockMakesAPartialWriteWithItsRowsMarkedFailed) {
    StartOnDeviceTab();
    WaitForRead();
    WithDetector([](sim::SimDetector& detector) {
        detector.Bank().MapHolding(detector::kCommonBlock, detector::kCommonBlockRegisters,
                                   [](std::uint16_t, std::span<const std::uint16_t>) {
                                       return sim::kExceptionDeviceFailure;
                                   });
    });
    SetGroup(Row(DeviceGroup::kChannels), false);
    Click(ModbusDialog::kClearJournals);

    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitFor([&] { return !outcomes_.empty(); }));

    EXPECT_EQ(outcomes_[0].outcome, WriteOutcome::kPartlySucceeded);
    EXPECT_EQ(outcomes_[0].text, "Запись выполнена частично!");
    const auto image = [&](int row) { return outcomes_[0].images[static_cast<std::size_t>(row)]; };
    EXPECT_EQ(image(1), CellImage::kWritten);  // serial number
    EXPECT_EQ(image(2), CellImage::kWritten);  // verification date
    for (const DeviceGroup group :
         {DeviceGroup::kCommons, DeviceGroup::kSound, DeviceGroup::kScreen, DeviceGroup::kGnss}) {
        for (const int row : RowsOf(group)) {
            if (row > 2) {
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
    EXPECT_EQ(Grid()->CellImageAt(3, 0), CellImage::kNone);
    // And the detector is read again, showing the serial number it took.
    EXPECT_TRUE(
        WaitFor([&] { return Grid()->CellText(1, ModbusListCtrl::kReadColumn) == "00000000"; }));
}

TEST_F(DevicePageTest, ASuccessfulWriteCountsTheSerialNumberOn) {
    DeviceCommonSettings common;
    common.serial = 41;
    WriteDeviceCommonSettings(settings_->Store(), common);
    StartOnDeviceTab();
    WaitForRead();
    EXPECT_EQ(Grid()->CellText(1, ModbusListCtrl::kValueColumn), "00000041");

    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitFor([&] { return !outcomes_.empty(); }));

    ASSERT_EQ(outcomes_[0].outcome, WriteOutcome::kSucceeded);
    EXPECT_EQ(Grid()->CellText(1, ModbusListCtrl::kValueColumn), "00000042");
    EXPECT_EQ(ReadDeviceCommonSettings(*StoredSettings()).serial, 42u);
    WaitForRead();
    EXPECT_EQ(Grid()->CellText(1, ModbusListCtrl::kReadColumn), "00000041");

    // Without group 0 the serial number is not written, and not counted on.
    outcomes_.clear();
    SetGroup(Row(DeviceGroup::kCommons), false);
    ForwardedKey(ForwardedKeyEvent::kF1);
    ASSERT_TRUE(WaitFor([&] { return !outcomes_.empty(); }));
    EXPECT_EQ(outcomes_[0].outcome, WriteOutcome::kSucceeded);
    EXPECT_EQ(Grid()->CellText(1, ModbusListCtrl::kValueColumn), "00000042");
    EXPECT_EQ(ReadDeviceCommonSettings(*StoredSettings()).serial, 42u);
}

TEST_F(DevicePageTest, LeavingTheTabDuringAReadStopsItWithoutAnUpdate) {
    StartOnDeviceTab(false);  // paced as a real link, so that the read is still running
    ASSERT_EQ(Engine().State(), kEngineReadDeviceParameters);
    ASSERT_TRUE(WaitFor([&] { return Engine().LinkState() == kSeqReadDeviceParameters; }));

    window_->SelectTab(CKavrimTekSetupDlg::kTerminalTab);
    EXPECT_EQ(Engine().State(), kEngineIdle);
    EXPECT_NE(Engine().LinkState(), kSeqReadDeviceParameters);  // the worker has ended
    QTest::qWait(300);
    for (int row = 0; row < Grid()->RowCount(); ++row) {
        EXPECT_TRUE(Grid()->CellText(row, ModbusListCtrl::kReadColumn).isEmpty()) << row;
    }
    EXPECT_TRUE(ReadBack()->CellText(ModbusRdListCtrl::kClockRow, 1).isEmpty());
}

// "Сохранить профиль" into a file that cannot be written says so, under "Ошибка!"; a file that
// can be written gets the profile and no message.
TEST_F(DevicePageTest, AProfileThatCannotBeSavedSaysSo) {
    StartOnDeviceTab();
    WaitForRead();
    std::vector<std::pair<MessageKind, QString>> messages;
    SetMessageSink(
        [&](MessageKind kind, const QString& text) { messages.emplace_back(kind, text); });
    QString target;
    DevicePageDialogs dialogs;
    dialogs.saveProfile = [&](QWidget*) { return target; };
    Page()->SetDialogs(std::move(dialogs));

    target = QString::fromStdString((folder_.File().parent_path() / "saved.ini").string());
    Click(ModbusDialog::kSaveProfile);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(QFile::exists(target));

    target = QString::fromStdString((folder_.File().parent_path() / "none" / "saved.ini").string());
    Click(ModbusDialog::kSaveProfile);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, MessageKind::kError);
    EXPECT_EQ(messages[0].second, QStringLiteral("Сохранение файла не удалось."));
}

// The page as a user sees it after a read, for a person to look at.
TEST_F(DevicePageTest, RendersTheReadPage) {
    StartOnDeviceTab();
    WaitForRead();
    SetGroup(Row(DeviceGroup::kScreen), false);  // grey values
    QDir().mkpath(QStringLiteral(KAVRIM_TEST_OUTPUT_DIR));
    const QString file = QStringLiteral(KAVRIM_TEST_OUTPUT_DIR "/device-page.png");
    ASSERT_TRUE(window_->grab().save(file));
    // Every column of the parameter grid can be seen.
    for (int column = 0; column < 3; ++column) {
        EXPECT_GT(Grid()->columnWidth(column), 100) << column;
    }
    EXPECT_LE(Grid()->columnWidth(0) + Grid()->columnWidth(1) + Grid()->columnWidth(2),
              Grid()->viewport()->width());
}

}  // namespace
}  // namespace kavrim::ui::test
