// The device parameter page without a detector: edits in the grid and what they store, the
// check marks and their colours, the check boxes, profile files, and F1 with nothing to write.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QFont>
#include <QPushButton>

#include "core/CaseName.h"
#include "core/device/DeviceTestSupport.h"
#include "core/settings/DeviceCommonSettings.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileIo.h"
#include "ui/UiFixture.h"
#include "ui/device/ModbusDialog.h"
#include "ui/device/ModbusListCtrl.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui {
namespace {

using kavrim::test::PrintTo;

class DeviceGridFixture : public ::testing::Test {
  protected:
    DeviceGridFixture()
        : settings_(std::make_unique<Settings>(folder_.MakeStore())),
          page_(std::make_unique<ModbusDialog>(settings_->GetEngine(), settings_->Poster())) {
        settings_->Load();
        // Usable as on its tab, without the read that activation starts.
        page_->setEnabled(true);
    }

    ModbusListCtrl& Grid() { return *page_->ParameterGrid(); }
    void Edit(int row, int column, const QVariant& value, int role = Qt::EditRole) {
        GridModel& model = Grid().Model();
        ASSERT_TRUE(model.setData(model.index(row, column), value, role)) << "row " << row;
    }
    ParameterProfile StoredProfile() const { return ReadParameterProfile(*folder_.MakeStore()); }
    DeviceCommonSettings StoredCommon() const {
        return ReadDeviceCommonSettings(*folder_.MakeStore());
    }
    QVariant CellData(int row, int column, int role) {
        return Grid().Model().data(Grid().Model().index(row, column), role);
    }

    test::TemporarySettings folder_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<ModbusDialog> page_;
};

struct EditCase {
    const char* name;
    int row;
    QVariant typed;   // a text, or the key of a drop-down item
    const char* key;  // the profile key the row stores
    std::string stored;
    const char* cell;  // column 2 afterwards; null: the stored text
};

class DeviceGridEditTest : public DeviceGridFixture,
                           public testing::WithParamInterface<EditCase> {};

TEST_P(DeviceGridEditTest, StoresTheProfileAndShowsWhatItHolds) {
    const EditCase& c = GetParam();
    Edit(c.row, ModbusListCtrl::kValueColumn, c.typed);
    EXPECT_EQ(Grid().CellText(c.row, ModbusListCtrl::kValueColumn).toStdString(),
              c.cell != nullptr ? std::string(c.cell) : c.stored);
    EXPECT_EQ(kavrim::test::ProfileValue(StoredProfile().device, c.key), c.stored);
    EXPECT_EQ(kavrim::test::ProfileValue(settings_->profile.device, c.key), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceGridEditTest,
    testing::Values(EditCase{"MaskTypedAsBits", 7, "0000011", "SensorsMask", "3", "11"},
                    EditCase{"MaskOfTwelveIsReset", 7, "12", "SensorsMask", "31", "11111"},
                    EditCase{"EmptyDevicePort", 39, "", "DevicePort", "502", nullptr},
                    EditCase{"EmptyMqttPort", 42, "", "MqttPort", "1883", nullptr},
                    EditCase{"BadDevAddr", 53, "12G", "LoRaDevAddr", "00000001", nullptr},
                    EditCase{"JoinEuiAsTyped", 54, "0123456789abcdef", "LoRaJoinEUI",
                             "0123456789abcdef", nullptr},
                    EditCase{"ShortWiFiPassword", 36, "1234567", "WiFiPass",
                             kavrim::test::ConfiguredDefault("WiFiPass"), nullptr},
                    EditCase{"OneCharacterMqttPassword", 44, "x", "MqttPassword", "x", nullptr},
                    EditCase{"EmptyDeviceName", 31, "", "CommName", "kavrimdev", nullptr},
                    EditCase{"TimeZoneItem", 3, 10, "Timezone", "-12600", "-3:30"},
                    EditCase{"VibrationItem", 19, 1, "Vibro", "1", "при нормальном заряде"},
                    EditCase{"SoundBitCleared", 13, 0, "Sound", "13", "отключено"},
                    EditCase{"TimeoutInMinutes", 32, 1, "CommTimeout", "300", "5"}),
    kavrim::test::CaseName());

TEST_F(DeviceGridFixture, MaskedRowsShowBulletsAndKeepTheText) {
    Edit(44, ModbusListCtrl::kValueColumn, "secret");
    EXPECT_EQ(Grid().CellText(44, ModbusListCtrl::kValueColumn), "secret");
    EXPECT_EQ(Grid().ShownText(44, ModbusListCtrl::kValueColumn), QString(6, QChar(0x25CF)));
    EXPECT_EQ(Grid().CellEditor(44, ModbusListCtrl::kValueColumn).kind, EditorKind::kMasked);
}

TEST_F(DeviceGridFixture, EditorsFollowTheCatalogue) {
    const struct {
        int row;
        EditorKind kind;
        int limit;
        std::size_t items;
    } editors[] = {
        {0, EditorKind::kCheck, 0, 0},   {1, EditorKind::kDigits, 8, 0},
        {2, EditorKind::kDate, 0, 0},    {3, EditorKind::kCombo, 0, 38},
        {7, EditorKind::kText, 7, 0},    {23, EditorKind::kCombo, 0, 32},
        {39, EditorKind::kDigits, 5, 0}, {55, EditorKind::kMasked, 32, 0},
    };
    for (const auto& e : editors) {
        const EditorTrait& editor = Grid().CellEditor(e.row, e.row == 0 ? 0 : 1);
        EXPECT_EQ(editor.kind, e.kind) << "row " << e.row;
        EXPECT_EQ(editor.maxLength, e.limit) << "row " << e.row;
        EXPECT_EQ(editor.items.size(), e.items) << "row " << e.row;
        if (e.items > 0) {
            EXPECT_EQ(editor.visibleItems, static_cast<int>(e.items));
        }
    }
    EXPECT_EQ(Grid().CellText(2, 1), QDateTime::currentDateTimeUtc().date().toString("dd.MM.yyyy"));
    EXPECT_EQ(Grid().CellEditor(3, 2).kind, EditorKind::kNone);  // the read column
}

TEST_F(DeviceGridFixture, AnUncheckedGroupIsStoredAndItsValuesTurnGrey) {
    const QColor grey(200, 200, 200);
    EXPECT_NE(CellData(22, 1, Qt::ForegroundRole), QVariant(QBrush(grey)));
    Edit(21, 0, Qt::Unchecked, Qt::CheckStateRole);

    EXPECT_FALSE(IsChecked(StoredProfile().deviceGroups, DeviceGroup::kScreen));
    for (int row = 22; row <= 25; ++row) {
        EXPECT_EQ(CellData(row, 1, Qt::ForegroundRole).value<QBrush>().color(), grey) << row;
    }
    EXPECT_FALSE(CellData(27, 1, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(CellData(22, 0, Qt::ForegroundRole).isValid());  // only the values
    // Bold: group titles and every value to write.
    EXPECT_TRUE(CellData(21, 0, Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(CellData(3, 1, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(CellData(3, 0, Qt::FontRole).isValid());
}

TEST_F(DeviceGridFixture, TheSerialNumberIsAToolSettingOutsideTheProfile) {
    const ParameterProfile before = StoredProfile();
    Edit(1, ModbusListCtrl::kValueColumn, "123");
    EXPECT_EQ(Grid().CellText(1, 1), "00000123");
    EXPECT_EQ(StoredCommon().serial, 123u);
    EXPECT_EQ(StoredProfile(), before);
}

TEST_F(DeviceGridFixture, CheckBoxesAreStoredAtOnce) {
    for (const int id : {ModbusDialog::kIncrementSerial, ModbusDialog::kClearJournals,
                         ModbusDialog::kSetCurrentTime}) {
        EXPECT_TRUE(Control<QCheckBox>(page_.get(), id)->isChecked()) << id;
        Control<QCheckBox>(page_.get(), id)->click();
    }
    const DeviceCommonSettings stored = StoredCommon();
    EXPECT_FALSE(stored.increment);
    EXPECT_FALSE(stored.clearJournals);
    EXPECT_FALSE(stored.setCurrentTime);
}

TEST_F(DeviceGridFixture, ProfileFilesAreLoadedIntoTheGridAndSaved) {
    const auto file = folder_.File().parent_path() / "chosen.ini";
    ParameterProfile chosen;
    chosen.device.timezone = 0;
    SetChecked(chosen.deviceGroups, DeviceGroup::kLoRa, false);
    ASSERT_TRUE(SaveProfileFile(file, chosen));
    QString answer;
    DevicePageDialogs dialogs;
    dialogs.openProfile = [&](QWidget*) { return answer; };
    dialogs.saveProfile = [&](QWidget*) { return answer; };
    page_->SetDialogs(dialogs);

    answer.clear();  // cancelled
    Control<QPushButton>(page_.get(), ModbusDialog::kLoadProfile)->click();
    EXPECT_EQ(Grid().CellText(3, 1), "+3:00");

    answer = QString::fromStdString(file.string());
    Control<QPushButton>(page_.get(), ModbusDialog::kLoadProfile)->click();
    EXPECT_EQ(Grid().CellText(3, 1), "+0:00");
    EXPECT_FALSE(Grid().IsChecked(47, 0));
    EXPECT_EQ(StoredProfile(), chosen);

    Edit(9, 1, 0);  // polling period 1 s
    const auto saved = folder_.File().parent_path() / "saved.ini";
    answer = QString::fromStdString(saved.string());
    Control<QPushButton>(page_.get(), ModbusDialog::kSaveProfile)->click();
    const ParameterProfile written = LoadProfileFile(saved);
    EXPECT_EQ(written, settings_->profile);
    EXPECT_EQ(written.device.mePeriod, 1);
}

TEST_F(DeviceGridFixture, F1WithNothingReadAndNoClearingOrClockDoesNothing) {
    test::SimOnLoopback sim;
    settings_->link = sim.Link();
    settings_->CopyLinkToEngine();
    Engine& engine = settings_->GetEngine();
    engine.SetState(kEngineIdle);
    Control<QCheckBox>(page_.get(), ModbusDialog::kClearJournals)->click();
    Control<QCheckBox>(page_.get(), ModbusDialog::kSetCurrentTime)->click();

    page_->OnKey(ForwardedKeyEvent::kF1);
    EXPECT_EQ(engine.State(), kEngineIdle);
    EXPECT_FALSE(Control<QPushButton>(page_.get(), ModbusDialog::kWrite)->isEnabled());

    // Setting the clock alone is a write of its own, with no group to write.
    Control<QCheckBox>(page_.get(), ModbusDialog::kSetCurrentTime)->click();
    EXPECT_TRUE(Control<QPushButton>(page_.get(), ModbusDialog::kWrite)->isEnabled());
    page_->OnKey(ForwardedKeyEvent::kF1);
    EXPECT_EQ(engine.State(), kEngineWriteDeviceParameters);
    EXPECT_TRUE(test::WaitFor([&] { return engine.LinkState() == kLinkReady; }));
    EXPECT_EQ(engine.CopyWriteResult().status[kItemClock], kWritten);
    EXPECT_EQ(engine.CopyWriteResult().status[kItemCommon], kNotAttempted);
    engine.CompleteOperation();
}

}  // namespace
}  // namespace kavrim::ui
