// SPDX-License-Identifier: GPL-3.0-or-later
// The device parameter page without a detector: edits in the grid and what they store, the
// check marks and their colours, the check boxes, profile files, and F1 with nothing to write.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QFont>
#include <QPushButton>
#include <filesystem>

#include "core/CaseName.h"
#include "core/device/DeviceTestSupport.h"
#include "core/device/TextCharacters.h"
#include "core/settings/DeviceCommonSettings.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileIo.h"
#include "ui/PageTest.h"
#include "ui/device/ModbusDialog.h"
#include "ui/device/ModbusListCtrl.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui {
namespace {

using kavrim::test::PrintTo;
using kavrim::test::RowOfKey;

// The device page alone, usable as on its tab but without the read that activation starts.
class DeviceGridFixture : public test::PageTest {
  protected:
    // Enabling the widget directly makes its controls usable while leaving the engine alone, so
    // the tests start with nothing read.
    DeviceGridFixture() : page_(std::make_unique<ModbusDialog>(Context())) {
        page_->setEnabled(true);
    }

    ModbusListCtrl& Grid() { return *page_->ParameterGrid(); }
    // Goes through the model's setData, the path by which a cell editor commits. A refused edit
    // ends only this helper: the test records the failure and runs on.
    void Edit(int row, int column, const QVariant& value, int role = Qt::EditRole) {
        GridModel& model = Grid().Model();
        ASSERT_TRUE(model.setData(model.index(row, column), value, role)) << "row " << row;
    }
    // Reads the settings store anew on each call, so a test sees what was really stored and not
    // the copy held in Context().profile.
    ParameterProfile StoredProfile() const { return ReadParameterProfile(*StoredSettings()); }
    DeviceCommonSettings StoredCommon() const {
        return ReadDeviceCommonSettings(*StoredSettings());
    }
    // Returns the raw answer for a role. An invalid variant means that the model sets nothing for
    // that role and the view uses its default look.
    QVariant CellData(int row, int column, int role) {
        return Grid().Model().data(Grid().Model().index(row, column), role);
    }

    std::unique_ptr<ModbusDialog> page_;
};

// One edit and the two forms of its result: the stored profile text and the text in the cell. They
// differ where the grid formats a value, as for the mask 3, which the cell shows as 11.
struct EditCase {
    const char* name;
    const char* key;  // the profile key of the row, which it stores
    int bit;          // a row of one bit of the value: which
    QVariant typed;   // a text, or the key of a drop-down item
    std::string stored;
    const char* cell;  // column 2 afterwards; null: the stored text
};

class DeviceGridEditTest : public DeviceGridFixture,
                           public testing::WithParamInterface<EditCase> {};

// The same edit must reach the cell, the settings store and the profile in memory, so each is
// checked on its own.
TEST_P(DeviceGridEditTest, StoresTheProfileAndShowsWhatItHolds) {
    const EditCase& c = GetParam();
    // A value split into bits has one row per bit, following on from the row of its key. For Sound
    // with bit 1 this is the second of its rows.
    const int row = RowOfKey(c.key) + c.bit;
    Edit(row, ModbusListCtrl::kValueColumn, c.typed);
    EXPECT_EQ(Grid().CellText(row, ModbusListCtrl::kValueColumn).toStdString(),
              c.cell != nullptr ? std::string(c.cell) : c.stored);
    EXPECT_EQ(kavrim::test::ProfileValue(StoredProfile().device, c.key), c.stored);
    EXPECT_EQ(kavrim::test::ProfileValue(Context().profile.device, c.key), c.stored);
}

// Drop-down rows are typed as an item key, not as the value: item 10 of the time zones stores
// -12600 seconds, shown as -3:30, and timeout item 1 stores 300 seconds, shown as 5 minutes.
// Clearing bit 1 of Sound leaves 13, binary 1101. A mask with a digit other than 0 or 1, such as
// 12, falls back to 31, all five bits set.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceGridEditTest,
    testing::Values(EditCase{"MaskTypedAsBits", "SensorsMask", 0, "0000011", "3", "11"},
                    EditCase{"MaskOfTwelveIsReset", "SensorsMask", 0, "12", "31", "11111"},
                    EditCase{"EmptyDevicePort", "DevicePort", 0, "", "502", nullptr},
                    EditCase{"EmptyMqttPort", "MqttPort", 0, "", "1883", nullptr},
                    EditCase{"BadDevAddr", "LoRaDevAddr", 0, "12G", "00000001", nullptr},
                    EditCase{"JoinEuiAsTyped", "LoRaJoinEUI", 0, "0123456789abcdef",
                             "0123456789abcdef", nullptr},
                    EditCase{"ShortWiFiPassword", "WiFiPass", 0, "1234567",
                             kavrim::test::ConfiguredDefault("WiFiPass"), nullptr},
                    EditCase{"OneCharacterMqttPassword", "MqttPassword", 0, "x", "x", nullptr},
                    EditCase{"EmptyDeviceName", "CommName", 0, "", "kavrimdev", nullptr},
                    EditCase{"TimeZoneItem", "Timezone", 0, 10, "-12600", "-3:30"},
                    EditCase{"VibrationItem", "Vibro", 0, 1, "1", "при нормальном заряде"},
                    EditCase{"SoundBitCleared", "Sound", 1, 0, "13", "отключено"},
                    EditCase{"TimeoutInMinutes", "CommTimeout", 0, 1, "300", "5"}),
    kavrim::test::CaseName());

// The first row below the title of the common group; the verification date follows it.
const int kSerialRow = DeviceGroupRow(DeviceGroup::kCommons) + 1;

TEST_F(DeviceGridFixture, MaskedRowsShowBulletsAndKeepTheText) {
    const int password = RowOfKey("MqttPassword");
    Edit(password, ModbusListCtrl::kValueColumn, "secret");
    // CellText gives the real text even for a masked row; only ShownText, which is what gets
    // painted, turns it into bullets.
    EXPECT_EQ(Grid().CellText(password, ModbusListCtrl::kValueColumn), "secret");
    EXPECT_EQ(Grid().ShownText(password, ModbusListCtrl::kValueColumn),
              QString::fromStdString(MaskedText("secret")));
    EXPECT_EQ(Grid().CellEditor(password, ModbusListCtrl::kValueColumn).kind, EditorKind::kMasked);
}

TEST_F(DeviceGridFixture, EditorsFollowTheCatalogue) {
    const int date = kSerialRow + 1;
    // A limit of 0 goes with the kinds that take no typed text, and an item count of 0 with those
    // that have no list.
    const struct {
        int row;
        EditorKind kind;
        int limit;
        std::size_t items;
    } editors[] = {
        {DeviceGroupRow(DeviceGroup::kCommons), EditorKind::kCheck, 0, 0},
        {kSerialRow, EditorKind::kDigits, 8, 0},
        {date, EditorKind::kDate, 0, 0},
        {RowOfKey("Timezone"), EditorKind::kCombo, 0, 38},
        {RowOfKey("SensorsMask"), EditorKind::kText, 7, 0},
        {RowOfKey("Brightness"), EditorKind::kCombo, 0, 32},
        {RowOfKey("DevicePort"), EditorKind::kDigits, 5, 0},
        {RowOfKey("LoRaAppKey"), EditorKind::kMasked, 32, 0},
    };
    for (const auto& e : editors) {
        // A group row has its editor, the check mark, in column 0, while a parameter row is edited
        // in column 1.
        const EditorTrait& editor = Grid().CellEditor(e.row, Grid().IsGroupRow(e.row) ? 0 : 1);
        EXPECT_EQ(editor.kind, e.kind) << "row " << e.row;
        EXPECT_EQ(editor.maxLength, e.limit) << "row " << e.row;
        EXPECT_EQ(editor.items.size(), e.items) << "row " << e.row;
        // The list must open at full height, with as many visible items as it holds.
        if (e.items > 0) {
            EXPECT_EQ(editor.visibleItems, static_cast<int>(e.items));
        }
    }
    // The date row starts at the current day in UTC, which near midnight can differ from the local
    // day.
    EXPECT_EQ(Grid().CellText(date, 1),
              QDateTime::currentDateTimeUtc().date().toString("dd.MM.yyyy"));
    EXPECT_EQ(Grid().CellEditor(RowOfKey("Timezone"), 2).kind,
              EditorKind::kNone);  // the read column
}

TEST_F(DeviceGridFixture, AnUncheckedGroupIsStoredAndItsValuesTurnGrey) {
    const QColor grey(200, 200, 200);
    const int screen = DeviceGroupRow(DeviceGroup::kScreen);
    const int timezone = RowOfKey("Timezone");
    // Checked before the edit, so that the grey found later is known to come from unchecking the
    // group.
    EXPECT_NE(CellData(screen + 1, 1, Qt::ForegroundRole), QVariant(QBrush(grey)));
    // The check mark is set through its own role on the title's column; the default edit role
    // would address the cell's text instead.
    Edit(screen, 0, Qt::Unchecked, Qt::CheckStateRole);

    EXPECT_FALSE(IsChecked(StoredProfile().deviceGroups, DeviceGroup::kScreen));
    for (int row = screen + 1; row <= screen + 4; ++row) {
        EXPECT_EQ(CellData(row, 1, Qt::ForegroundRole).value<QBrush>().color(), grey) << row;
    }
    // A row of another, still checked group keeps the default colour, shown by the absence of a
    // foreground value.
    EXPECT_FALSE(CellData(RowOfKey("GnssEnable"), 1, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(CellData(screen + 1, 0, Qt::ForegroundRole).isValid());  // only the values
    // Bold: group titles and every value to write.
    EXPECT_TRUE(CellData(screen, 0, Qt::FontRole).value<QFont>().bold());
    // Boldness belongs to the cell and not to the row: the time zone's value is bold while its
    // name sets no font.
    EXPECT_TRUE(CellData(timezone, 1, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(CellData(timezone, 0, Qt::FontRole).isValid());
}

TEST_F(DeviceGridFixture, TheSerialNumberIsAToolSettingOutsideTheProfile) {
    // Taken before the edit, so that the last comparison proves that the serial number changed
    // nothing in the profile.
    const ParameterProfile before = StoredProfile();
    Edit(kSerialRow, ModbusListCtrl::kValueColumn, "123");
    // The cell pads the number with zeros to eight digits, while the store keeps the plain number
    // 123.
    EXPECT_EQ(Grid().CellText(kSerialRow, 1), "00000123");
    EXPECT_EQ(StoredCommon().serial, 123u);
    EXPECT_EQ(StoredProfile(), before);
}

TEST_F(DeviceGridFixture, CheckBoxesAreStoredAtOnce) {
    for (const int id : {ModbusDialog::kIncrementSerial, ModbusDialog::kClearJournals,
                         ModbusDialog::kSetCurrentTime}) {
        // All three boxes start checked, so one click clears each. Were one to start unchecked,
        // the click would set it and the stored values below would not fit.
        EXPECT_TRUE(Control<QCheckBox>(page_.get(), id)->isChecked()) << id;
        Control<QCheckBox>(page_.get(), id)->click();
    }
    // Read straight after the clicks, with no write or profile save between them.
    const DeviceCommonSettings stored = StoredCommon();
    EXPECT_FALSE(stored.increment);
    EXPECT_FALSE(stored.clearJournals);
    EXPECT_FALSE(stored.setCurrentTime);
}

TEST_F(DeviceGridFixture, ProfileFilesAreLoadedIntoTheGridAndSaved) {
    const std::string file = Folder().File("chosen.ini");
    ParameterProfile chosen;
    // Both changes differ from what the grid starts with, +3:00 and a checked LoRa group, so a
    // load that did nothing would be noticed.
    chosen.device.timezone = 0;
    SetChecked(chosen.deviceGroups, DeviceGroup::kLoRa, false);
    ASSERT_TRUE(SaveProfileFile(file, chosen));
    const int timezone = RowOfKey("Timezone");

    // The answer is queued before the click because the file dialog is asked for while the click
    // is being handled. An empty name stands for a cancel, which must leave the grid as it was.
    Ask().AnswerOpenFile(QString());  // cancelled
    Control<QPushButton>(page_.get(), ModbusDialog::kLoadProfile)->click();
    EXPECT_EQ(Grid().CellText(timezone, 1), "+3:00");

    Ask().AnswerOpenFile(QString::fromStdString(file));
    Control<QPushButton>(page_.get(), ModbusDialog::kLoadProfile)->click();
    EXPECT_EQ(Grid().CellText(timezone, 1), "+0:00");
    EXPECT_FALSE(Grid().IsChecked(DeviceGroupRow(DeviceGroup::kLoRa), 0));
    // Loading also stores the chosen profile at once, not just shows it.
    EXPECT_EQ(StoredProfile(), chosen);

    // The 0 is the key of the first drop-down item, and the value it stands for is 1, as the saved
    // file shows below.
    Edit(RowOfKey("MePeriod"), 1, 0);  // polling period 1 s
    const std::string saved = Folder().File("saved.ini");
    Ask().AnswerSaveFile(QString::fromStdString(saved));
    Control<QPushButton>(page_.get(), ModbusDialog::kSaveProfile)->click();
    const ParameterProfile written = LoadProfileFile(saved);
    EXPECT_EQ(written, Context().profile);
    EXPECT_EQ(written.device.mePeriod, 1);

    // Both file dialogs offer "profile.ini" with the extension "ini".
    const auto& calls = Ask().Calls();
    // Two open dialogs, the cancelled one included, and one save dialog.
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.file.defaultName, "profile.ini");
        EXPECT_EQ(call.file.extension, "ini");
        EXPECT_EQ(call.file.filters, QStringList{"*.ini"});
    }
    EXPECT_EQ(calls[2].kind, test::ScriptedInteraction::CallKind::kSaveFile);
}

// A profile that cannot be saved says so under "Ошибка!"; nothing else is written.
TEST_F(DeviceGridFixture, AProfileThatCannotBeSavedSaysSo) {
    const std::string target = Folder().File("none/saved.ini");  // a folder that is not there
    Ask().AnswerSaveFile(QString::fromStdString(target));
    Control<QPushButton>(page_.get(), ModbusDialog::kSaveProfile)->click();

    const auto& calls = Ask().Calls();
    // The save dialog comes first and the error box second; a successful save would leave one
    // call.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].kind, test::ScriptedInteraction::CallKind::kMessage);
    EXPECT_EQ(calls[1].box.caption, "Ошибка!");
    EXPECT_EQ(calls[1].box.icon, MessageIcon::kError);
    EXPECT_EQ(calls[1].box.text, "Сохранение файла не удалось.");
    EXPECT_FALSE(std::filesystem::exists(target));
}

// F1 starts a write only if there is something to write. With no read before it, the checked
// groups have nothing to send, which leaves the journals and the clock as the only possible work.
TEST_F(DeviceGridFixture, F1WithNothingReadAndNoClearingOrClockDoesNothing) {
    UseTheDetector();
    Context().CopyLinkToEngine();
    kavrim::Engine& engine = Context().GetEngine();
    engine.SetState(kEngineIdle);
    // Both boxes start checked, so one click each takes away the remaining work.
    Control<QCheckBox>(page_.get(), ModbusDialog::kClearJournals)->click();
    Control<QCheckBox>(page_.get(), ModbusDialog::kSetCurrentTime)->click();

    // The key is handed to the page directly, so the engine state right after the call tells
    // whether an operation was started.
    page_->OnKey(ForwardedKeyEvent::kF1);
    EXPECT_EQ(engine.State(), kEngineIdle);
    EXPECT_FALSE(Control<QPushButton>(page_.get(), ModbusDialog::kWrite)->isEnabled());

    // Setting the clock alone is a write of its own, with no group to write.
    Control<QCheckBox>(page_.get(), ModbusDialog::kSetCurrentTime)->click();
    EXPECT_TRUE(Control<QPushButton>(page_.get(), ModbusDialog::kWrite)->isEnabled());
    page_->OnKey(ForwardedKeyEvent::kF1);
    EXPECT_EQ(engine.State(), kEngineWriteDeviceParameters);
    // The write runs on after OnKey returns, so its result is read only once the link is ready
    // again.
    EXPECT_TRUE(test::WaitUntil([&] { return engine.LinkState() == kLinkReady; }));
    EXPECT_EQ(engine.CopyWriteResult().status[kItemClock], kWritten);
    // The common block is reported as not attempted, which differs from failed: the checked groups
    // were left out of the request.
    EXPECT_EQ(engine.CopyWriteResult().status[kItemCommon], kNotAttempted);
    // No main window is running here to finish the operation, so the test does it itself.
    engine.CompleteOperation();
}

}  // namespace
}  // namespace kavrim::ui
