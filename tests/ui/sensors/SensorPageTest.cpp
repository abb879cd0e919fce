// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor parameter tab against the stand-in detector: reading a channel, the rows a
// substance brings, writing the sensor and the channel record, the unit check that refuses a
// write, the limits and thresholds as typed, another channel, profiles, and leaving the tab.
#include <QComboBox>
#include <QPushButton>
#include <algorithm>

#include "core/modbus/DetectorLayouts.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"
#include "core/settings/SensorProfileGrid.h"
#include "sim/SimDetector.h"
#include "ui/PageTest.h"
#include "ui/device/ModbusDialog.h"
#include "ui/device/ModbusListCtrl.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"
#include "ui/sensors/SensorDialog.h"
#include "ui/sensors/SensorListCtrl.h"
#include "ui/sensors/SensorRdListCtrl.h"

namespace kavrim::ui::test {
namespace {

using namespace layout::channel_record;

// Substance numbers in catalogue order. The same number serves as the key of the analyte
// drop-down, as casIndex in the profile and as the kSubstance field of the channel record, so
// these constants must follow the catalogue.
constexpr int kNo2 = 0;
constexpr int kHcl = 4;
constexpr int kO2 = 6;
constexpr int kCh4 = 7;
constexpr int kCo = 14;
constexpr int kTypeRow = 1;  // of the read-back grid

// The two columns are independent: kValue holds the profile's settings, which the user edits and a
// write sends; kRead holds what the last read brought from the detector.
constexpr int kValue = SensorListCtrl::kValueColumn;
constexpr int kRead = SensorListCtrl::kReadColumn;

// The length is passed along because a string_view need not end in a zero byte.
QString Cas(int substance) {
    const std::string_view cas = SubstanceCas(substance);
    return QString::fromUtf8(cas.data(), static_cast<qsizetype>(cas.size()));
}

// A box as the user saw it, with the write marks of the grid at that moment.
struct SeenBox {
    // Copied while the box is up, since the page removes the write marks once the box is closed
    // and a later look at the grid would find none.
    QString caption;
    QString text;
    MessageIcon icon;
    std::vector<CellImage> images;  // column 1 of every row
};

// Each test starts the window on the sensor tab, acts through the grids, keys and buttons, and
// then checks three places: the page, the profile in Context() and the simulated detector itself.
// Message boxes are collected in boxes_ as they come up.
class SensorPageTest : public PageTest {
  protected:
    // Starts the main window on the sensor tab, whose read of channel 1 starts at once.
    void StartOnSensorTab() {
        // Installed before the window starts, so that a box raised during the very first read is
        // caught too. File dialogs pass through the same watcher and are left out of boxes_.
        Ask().Watch([this](const ScriptedInteraction::Call& call) {
            if (call.kind != ScriptedInteraction::CallKind::kMessage) {
                return;
            }
            SeenBox seen{call.box.caption, call.box.text, call.box.icon, {}};
            for (int row = 0; row < Grid()->RowCount(); ++row) {
                seen.images.push_back(Grid()->CellImageAt(row, SensorListCtrl::kNameColumn));
            }
            boxes_.push_back(std::move(seen));
            if (!screenshotAtBox_.isEmpty()) {
                Screenshot(screenshotAtBox_);  // the page as the box came up, marks and all
            }
        });
        StartOn(CKavrimTekSetupDlg::kSensorTab);
        WaitForRead();
    }

    // Until the page shows a complete read of its channel and may write.
    void WaitForRead() {
        // An idle engine alone does not prove a finished read, so cells of both grids must be
        // filled and the write button enabled as well. A timeout fails the test but returns only
        // from this helper; the calling test goes on.
        ASSERT_TRUE(WaitUntil([&] {
            return Engine().State() == kEngineIdle && Engine().LinkState() == kLinkReady &&
                   !ReadBack()->CellText(kTypeRow, 1).isEmpty() &&
                   !Grid()->CellText(kLowerThreshold2Row, kRead).isEmpty() &&
                   WriteButton()->isEnabled();
        }));
    }

    SensorDialog& Page() { return PageAt<SensorDialog>(CKavrimTekSetupDlg::kSensorTab); }
    SensorListCtrl* Grid() { return Page().ParameterGrid(); }
    SensorRdListCtrl* ReadBack() { return Page().ReadBackGrid(); }
    QPushButton* WriteButton() { return Control<QPushButton>(&Page(), SensorDialog::kWrite); }
    QString Shown(int row) { return Grid()->CellText(row, kValue); }

    // As the user's editor would commit it: a text, or the key of a drop-down item.
    void EditValue(int row, const QVariant& value) {
        // Goes through the model's setData with the edit role, so parsing, the profile update and
        // dependent rows run as for a real edit. The model must accept the value even when it is
        // no number: a text such as "x" is taken and turned into 0.
        GridModel& model = Grid()->Model();
        ASSERT_TRUE(model.setData(model.index(row, kValue), value, Qt::EditRole)) << row;
    }
    void SetGroup(int row, bool checked) {
        GridModel& model = Grid()->Model();
        ASSERT_TRUE(model.setData(model.index(row, SensorListCtrl::kNameColumn),
                                  checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    void ChooseChannel(int index) {
        // The index counts from 0, so index 2 is channel 3. Qt emits activated only for a choice
        // made by the user, not for setCurrentIndex, hence the signal is emitted by hand.
        auto* list = Control<QComboBox>(&Page(), SensorDialog::kChannelList);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // F1, and the outcome box of the write.
    void WriteAndWaitForOutcome() {
        // boxes_ must be empty beforehand. With an old box still in it the wait would end at once,
        // and the test would check the earlier outcome.
        Key(Qt::Key_F1);
        ASSERT_TRUE(WaitUntil([&] { return !boxes_.empty(); }));
    }

    // The record the detector keeps for its physical channel 1..8.
    ChannelRecord DetectorRecord(int channel) {
        // Copied out inside the callback. If the detector cannot be reached, the expectation fails
        // and a zeroed record is returned. Channels count from 1 here and from 0 in the array, so
        // channel 3 is element 2.
        ChannelRecord record{};
        EXPECT_TRUE(Sim().WithDetector([&](sim::SimDetector& detector) {
            record = detector.Model()
                         .Channels()
                         .Channels()[static_cast<std::size_t>(channel - 1)]
                         .record;
        }));
        return record;
    }
    std::string ModuleSetting(int channel, SensorParameter parameter) {
        std::string setting;
        EXPECT_TRUE(Sim().WithDetector([&](sim::SimDetector& detector) {
            // ModuleOf takes the channel number counted from 1, without the shift the record array
            // needs. The channel must have a module.
            setting = detector.Model().Modules().ModuleOf(channel)->Setting(parameter);
        }));
        return setting;
    }

    // In the order the boxes came up. A test that writes twice clears it in between.
    std::vector<SeenBox> boxes_;
    // Name of the picture to take when a box comes up; empty takes none. Set it before the write.
    QString screenshotAtBox_;
};

TEST_F(SensorPageTest, F2ReadsTheModuleAndTheChannelRecord) {
    StartOnSensorTab();
    Key(Qt::Key_F2);
    // Checked before any waiting: the key press itself must start the read, clear the old values
    // and disable writing, so that stale values are never taken for the new read.
    EXPECT_EQ(Engine().State(), kEngineReadSensorParameters);
    EXPECT_TRUE(ReadBack()->CellText(kTypeRow, 1).isEmpty());  // cleared first
    EXPECT_FALSE(WriteButton()->isEnabled());
    WaitForRead();

    // Channel 1 of a fresh detector: carbon monoxide 0..320 mg/m3 on an electrochemical cell.
    EXPECT_EQ(ReadBack()->CellText(kTypeRow, 1), "Elchem");
    // The read column shows the CAS number, while the value column shows the catalogue's label for
    // the substance.
    EXPECT_EQ(Grid()->CellText(kAnalyteRow, kRead), Cas(kCo));
    EXPECT_FALSE(Grid()->CellText(kMeasurementUnitRow, kRead).isEmpty());
    EXPECT_EQ(Grid()->CellText(kPollingRow, kRead), "разрешен");
    EXPECT_EQ(Grid()->CellText(kAutoCalibrationRow, kRead), "включена");
    EXPECT_EQ(Grid()->CellText(kDisplayUnitRow, kRead), "мг/м3");
    // Numbers are shown with three significant digits: 320, 20.0, 5.00, 0.440.
    EXPECT_EQ(Grid()->CellText(kUpperLimitRow, kRead), "320");
    EXPECT_EQ(Grid()->CellText(kUpperThreshold1Row, kRead), "20.0");
    EXPECT_EQ(Grid()->CellText(kLowerThreshold1Row, kRead), "не установлен");
    for (int row = 2; row < 6; ++row) {
        EXPECT_FALSE(ReadBack()->CellText(row, 1).isEmpty()) << "read-back row " << row;
    }
    EXPECT_TRUE(Grid()->CellText(kSensorGroupRow, kRead).isEmpty());
    EXPECT_TRUE(CutOffTexts(Page()).empty());
    Screenshot("sensor-page");
}

TEST_F(SensorPageTest, ASubstanceBringsItsRangeUnitLimitsAndThresholds) {
    StartOnSensorTab();
    EditValue(kAnalyteRow, kCh4);
    EXPECT_EQ(Shown(kAnalyteRow), QString::fromStdString(AnalyteLabel(kCh4)));
    EXPECT_EQ(Shown(kRangeRow), "2");
    // The drop-down key counts ranges from 0 and the text from 1, so the second range shows "2"
    // with key 1.
    EXPECT_EQ(Grid()->CellKey(kRangeRow, kValue), 1);
    EXPECT_EQ(Shown(kMeasurementUnitRow), "%об.");
    EXPECT_EQ(Shown(kUpperLimitRow), "5.00");
    EXPECT_EQ(Shown(kLowerLimitRow), "0.000");
    EXPECT_EQ(Shown(kUpperThreshold1Row), "0.440");
    EXPECT_EQ(Shown(kUpperThreshold2Row), "0.880");
    EXPECT_EQ(Shown(kLowerThreshold1Row), "не установлен");
    // The range drop-down offers the new substance's ranges.
    EXPECT_EQ(Grid()->CellEditor(kRangeRow, kValue).items.size(),
              static_cast<std::size_t>(RangeCount(kCh4)));
    // Number rows take only numbers as typed (the editor refuses letters).
    EXPECT_EQ(Grid()->CellEditor(kUpperThreshold1Row, kValue).kind, EditorKind::kFloat);
    EXPECT_EQ(Grid()->CellEditor(kLowerLimitRow, kValue).kind, EditorKind::kFloat);
    // Every edit goes into the tool settings at once.
    EXPECT_EQ(Context().profile.sensors[0].casIndex, kCh4);

    // Methane had left range 2 selected, but this substance has only one range, so the choice must
    // fall back to the first instead of pointing past the list.
    EditValue(kAnalyteRow, kHcl);
    EXPECT_EQ(Shown(kRangeRow), "1");
    EXPECT_EQ(Grid()->CellEditor(kRangeRow, kValue).items.size(), 1u);
}

TEST_F(SensorPageTest, OxygenWritesItsTwoAlarmsAndMarksTheWrittenRows) {
    StartOnSensorTab();
    ChooseChannel(2);  // the oxygen module of channel 3
    WaitForRead();
    EditValue(kAnalyteRow, kO2);
    ASSERT_EQ(Shown(kRangeRow), "2");
    EXPECT_EQ(Shown(kUpperThreshold1Row), "23.0");
    EXPECT_EQ(Shown(kUpperThreshold2Row), "не установлен");
    EXPECT_EQ(Shown(kLowerThreshold1Row), "18.0");
    EXPECT_EQ(Shown(kLowerThreshold2Row), "не установлен");

    screenshotAtBox_ = QStringLiteral("sensor-page-written");
    WriteAndWaitForOutcome();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Запись");
    EXPECT_EQ(boxes_[0].text, "Запись выполнена успешно.");
    EXPECT_EQ(boxes_[0].icon, MessageIcon::kInformation);
    for (int row = 0; row < kSensorGridRowCount; ++row) {
        if (row == kSensorGroupRow || row == kChannelGroupRow) {
            continue;  // their check marks
        }
        // Analyte and measurement unit are marked, and everything from the polling row down; the
        // other rows before it must stay unmarked even though the write succeeded.
        const bool written = row == kAnalyteRow || row == kMeasurementUnitRow || row >= kPollingRow;
        EXPECT_EQ(boxes_[0].images[static_cast<std::size_t>(row)],
                  written ? CellImage::kWritten : CellImage::kNone)
            << "row " << row;
    }

    const ChannelRecord record = DetectorRecord(3);
    // The substance goes to two places in two forms: its catalogue number into the channel record
    // and its CAS number as text into the module. A threshold that is not set reads back as
    // nullopt, not as 0.
    EXPECT_EQ(layout::LoadField(record, kSubstance), kO2);
    EXPECT_EQ(layout::LoadFloatField(record, kUpperThreshold1), 23.0f);
    EXPECT_EQ(layout::LoadFloatField(record, kUpperThreshold2), std::nullopt);
    EXPECT_EQ(layout::LoadFloatField(record, kLowerThreshold1), 18.0f);
    EXPECT_EQ(layout::LoadFloatField(record, kLowerThreshold2), std::nullopt);
    EXPECT_EQ(ModuleSetting(3, SensorParameter::CA), std::string(SubstanceCas(kO2)));

    // The marks go and the channel is read again, showing what it took.
    EXPECT_EQ(Grid()->CellImageAt(kPollingRow, 0), CellImage::kNone);
    WaitForRead();
    EXPECT_EQ(Grid()->CellText(kUpperThreshold1Row, kRead), "23.0");
    EXPECT_EQ(Grid()->CellText(kUpperThreshold2Row, kRead), "не установлен");
}

TEST_F(SensorPageTest, AUnitTheSubstanceDoesNotAllowWritesNothing) {
    StartOnSensorTab();
    EditValue(kAnalyteRow, kCo);
    // The unit is looked up by its text, and its position in the options is the drop-down key, so
    // the test does not depend on where the list places it.
    const std::vector<std::string> units = SensorRowOptions(kMeasurementUnitRow, {});
    const auto lel = std::find(units.begin(), units.end(), "%НКПР");
    ASSERT_NE(lel, units.end());
    EditValue(kMeasurementUnitRow, static_cast<int>(lel - units.begin()));
    EXPECT_EQ(Shown(kMeasurementUnitRow), "%НКПР");
    // The first read is complete by now, so any growth of the trace after this point comes from
    // the write.
    const std::size_t requestsBefore = Trace().size();

    WriteAndWaitForOutcome();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Ошибка!");
    EXPECT_EQ(boxes_[0].text, "Выбранные единицы измерения датчика не поддерживаются");
    EXPECT_EQ(boxes_[0].icon, MessageIcon::kError);
    // Lets anything the page has posted run first; otherwise a request started late would escape
    // the checks below.
    DeliverPosted();
    EXPECT_EQ(Engine().State(), kEngineIdle);
    EXPECT_EQ(Trace().size(), requestsBefore);  // not a byte went out

    // The same for the display unit, with the sensor group off.
    boxes_.clear();
    SetGroup(kSensorGroupRow, false);
    // The measurement unit is changed from the refused one, leaving the display unit as the one to
    // be refused. The key found above is reused, so both drop-downs must list this unit at the
    // same position.
    EditValue(kMeasurementUnitRow, 1);
    EditValue(kDisplayUnitRow, static_cast<int>(lel - units.begin()));
    WriteAndWaitForOutcome();
    EXPECT_EQ(boxes_[0].text, "Выбранные единицы отображения измерений датчика не поддерживаются");
    EXPECT_EQ(Trace().size(), requestsBefore);
}

TEST_F(SensorPageTest, LimitsAndThresholdsAsTyped) {
    StartOnSensorTab();
    ChooseChannel(3);  // the methane module of channel 4
    WaitForRead();
    EditValue(kAnalyteRow, kCh4);
    EditValue(kUpperThreshold2Row, "0");
    EXPECT_EQ(Shown(kUpperThreshold2Row), "не установлен");
    EditValue(kUpperThreshold1Row, "x");  // no number: 0, no threshold
    EXPECT_EQ(Shown(kUpperThreshold1Row), "не установлен");
    // A decimal comma is accepted like a point: "0,5" becomes 0.5 and is shown as "0.500".
    EditValue(kUpperThreshold1Row, "0,5");
    EXPECT_EQ(Shown(kUpperThreshold1Row), "0.500");
    EditValue(kLowerLimitRow, "-1");
    // A negative limit is stored as kRangeLimit, a marker for the range's own limit, which is
    // 0.000 here. A typed 0 looks the same in the grid, so only the profile can tell the two
    // apart. For limits 0 is a real value, whereas for thresholds it means none.
    EXPECT_EQ(Context().profile.sensors[3].cl, kRangeLimit);
    EXPECT_EQ(Shown(kLowerLimitRow), "0.000");
    EditValue(kLowerLimitRow, "0");
    EXPECT_EQ(Context().profile.sensors[3].cl, 0.0f);
    EditValue(kUpperLimitRow, "4.5");
    // A threshold too large for one is the catalogue's (here none).
    EditValue(kLowerThreshold1Row, "999999999");
    EXPECT_EQ(Shown(kLowerThreshold1Row), "не установлен");

    WriteAndWaitForOutcome();
    ASSERT_EQ(boxes_[0].text, "Запись выполнена успешно.");
    const ChannelRecord record = DetectorRecord(4);
    EXPECT_EQ(layout::LoadFloatField(record, kUpperThreshold1), 0.5f);
    EXPECT_EQ(layout::LoadFloatField(record, kUpperThreshold2), std::nullopt);
    EXPECT_EQ(layout::LoadFloatField(record, kLowerLimit), 0.0f);
    EXPECT_EQ(layout::LoadFloatField(record, kUpperLimit), 4.5f);
    EXPECT_EQ(layout::LoadFloatField(record, kLowerThreshold1), std::nullopt);
}

TEST_F(SensorPageTest, AFailedReadLeavesNothingToShowOrWrite) {
    StartOnSensorTab();
    // Stopped after a good first read, so the grids hold values that the failed read has to
    // remove.
    Sim().Stop();
    Key(Qt::Key_F2);
    ASSERT_TRUE(WaitForIdle());
    DeliverPosted();
    for (int row = 0; row < kSensorGridRowCount; ++row) {
        EXPECT_TRUE(Grid()->CellText(row, kRead).isEmpty()) << "row " << row;
    }
    EXPECT_TRUE(ReadBack()->CellText(kTypeRow, 1).isEmpty());
    EXPECT_FALSE(WriteButton()->isEnabled());
    // The key reaches the page without the button, so the page must refuse the write by itself: no
    // exchange and no box.
    ForwardedKey(ForwardedKeyEvent::kF1);
    EXPECT_EQ(Engine().State(), kEngineIdle);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SensorPageTest, AnotherChannelShowsItsOwnProfileAndRead) {
    Context().profile.sensors[4].casIndex = kCh4;
    Context().profile.sensors[4].rangeIndex = 1;
    // Set and saved before the window starts, so the page comes up with these settings for channel
    // 5.
    Context().SaveProfile();
    StartOnSensorTab();
    // The profile's default substance is number 0, while the detector reports its own 320 limit
    // for the channel: reading does not overwrite the profile.
    EXPECT_EQ(Shown(kAnalyteRow), QString::fromStdString(AnalyteLabel(kNo2)));
    EXPECT_EQ(Grid()->CellText(kUpperLimitRow, kRead), "320");

    ChooseChannel(4);
    // The new channel's settings appear at once, while its read is still running; the read column
    // follows after the wait.
    EXPECT_EQ(Engine().State(), kEngineReadSensorParameters);
    EXPECT_EQ(Shown(kAnalyteRow), QString::fromStdString(AnalyteLabel(kCh4)));
    EXPECT_EQ(Shown(kUpperLimitRow), "5.00");
    WaitForRead();
    // Channel 5 of a fresh detector: nitrogen dioxide 0..32 mg/m3.
    EXPECT_EQ(Grid()->CellText(kAnalyteRow, kRead), Cas(kNo2));
    EXPECT_EQ(Grid()->CellText(kUpperLimitRow, kRead), "32.0");
}

TEST_F(SensorPageTest, ALoadedProfileFillsTheGridAndTheSettings) {
    StartOnSensorTab();
    // Answers to file dialogs are set up before the click that opens them. The values expected
    // below, substance 10 and threshold 5.00, come from this file and belong to channel 2, index
    // 1.
    Ask().AnswerOpenFile(QStringLiteral(KAVRIM_TEST_DATA_DIR "/sensor-write-profile.ini"));
    ChooseChannel(1);
    WaitForRead();
    Click(SensorDialog::kLoadProfile);
    EXPECT_EQ(Context().profile.sensors[1].casIndex, 10);
    EXPECT_EQ(Shown(kAnalyteRow), QString::fromStdString(AnalyteLabel(10)));
    EXPECT_EQ(Shown(kPollingRow), "запрещен");
    EXPECT_EQ(Shown(kUpperThreshold1Row), "5.00");
    // The device tab works on the loaded profile too: an edit there keeps it.
    Window().SelectTab(CKavrimTekSetupDlg::kDeviceTab);
    EXPECT_TRUE(PageAt<ModbusDialog>(CKavrimTekSetupDlg::kDeviceTab).ParameterGrid()->Profile() ==
                Context().profile);
    Window().SelectTab(CKavrimTekSetupDlg::kSensorTab);
    WaitForRead();

    // The same file dialog as the device page's.
    ASSERT_EQ(Ask().Calls().size(), 1u);
    EXPECT_EQ(Ask().Calls()[0].file.defaultName, "profile.ini");
    const QString saved = QString::fromStdString(Folder().File("saved.ini"));
    Ask().AnswerSaveFile(saved);
    Click(SensorDialog::kSaveProfile);
    // The profile in memory is emptied, so the threshold of 5.0 checked at the end can only have
    // come from the saved file.
    Context().profile = {};
    Ask().AnswerOpenFile(saved);
    Click(SensorDialog::kLoadProfile);
    EXPECT_EQ(Context().profile.sensors[1].thUp1, 5.0f);
}

TEST_F(SensorPageTest, LeavingTheTabSwitchesThePassThroughOff) {
    StartOnSensorTab();
    ASSERT_TRUE(Sim().WithDetector(
        [](sim::SimDetector& detector) { EXPECT_TRUE(detector.Settings().passThrough); }));
    // The detector is asked right after this call with no wait, so the switch-off must be complete
    // when SelectTab returns.
    Window().SelectTab(CKavrimTekSetupDlg::kDeviceTab);
    ASSERT_TRUE(Sim().WithDetector(
        [](sim::SimDetector& detector) { EXPECT_FALSE(detector.Settings().passThrough); }));
    // Switched off before the device page's own exchanges began.
    std::vector<std::string> texts;
    for (const TracedRequest& request : Trace()) {
        if (request.kind == "text") {
            texts.push_back(request.text);
        }
    }
    // Both searches run from the end and find the last command of each kind. A smaller reverse
    // iterator means a later request: with "@IWSW 1" followed by "@IWSW 0", off is at position 0
    // and on at 1, so off < on holds.
    const auto on = std::find(texts.rbegin(), texts.rend(), "@IWSW 1");
    const auto off = std::find(texts.rbegin(), texts.rend(), "@IWSW 0");
    EXPECT_NE(off, texts.rend());
    EXPECT_LT(off, on);
}

}  // namespace
}  // namespace kavrim::ui::test
