// SPDX-License-Identifier: GPL-3.0-or-later
// The measurements tab against the stand-in detector: the channel list with its texts and
// shades, the environment list, the graph panes, the log file and what leaving the tab does.
// The detector's polled registers are fixed where a test needs particular readings.
#include <signal.h>
#include <sys/resource.h>

#include <QCheckBox>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QRegularExpression>
#include <array>
#include <filesystem>
#include <optional>

#include "core/base/ByteOrder.h"
#include "core/base/Cp1251.h"
#include "core/modbus/DetectorBlocks.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/SimDetector.h"
#include "ui/PageTest.h"
#include "ui/graph/GraphWnd.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"
#include "ui/measurements/MeasurementDialog.h"
#include "ui/measurements/MeasurementEnvirListCtrl.h"
#include "ui/measurements/MeasurementGraphsWnd.h"
#include "ui/measurements/MeasurementListCtrl.h"

namespace kavrim::ui::test {
namespace {

using M = MeasurementDialog;
using W = CKavrimTekSetupDlg;

const QColor kLightRed(255, 200, 200);
const QColor kGrey(200, 200, 200);

// What the detector's environment block says.
struct Environment {
    float temperature = 21.5f;
    float humidity = 45.0f;
    float pressure = 101.0f;
    std::uint8_t batteryState = 0;
    std::uint8_t batteryCharge = 57;
    std::uint32_t batteryVoltage = 3900;
    std::int32_t batteryTemperature = 234;  // tenths of a degree
};

class MeasurementPageTest : public PageTest {
  protected:
    M& Page() { return PageAt<M>(W::kMeasurementsTab); }
    MeasurementListCtrl& Channels() { return *Page().ChannelList(); }
    MeasurementEnvirListCtrl& EnvironmentList() { return *Page().EnvironmentList(); }
    MeasurementGraphsWnd& Graphs() { return *Page().Graphs(); }

    void SetSensorsMask(std::uint32_t mask) {
        ASSERT_TRUE(Sim().WithDetector([mask](sim::SimDetector& detector) {
            SetCommonField(detector.Model().Blocks().Common(), CommonField::kSensorsMask,
                           static_cast<std::int32_t>(mask));
        }));
    }
    // From now on the detector answers these state bytes and readings for its polled channels.
    void FixChannels(const std::array<std::uint8_t, 8>& states,
                     const std::array<float, 8>& values) {
        std::array<std::uint8_t, 32> valueImage{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            StoreLe32(valueImage.data() + 4 * i, BitsFromFloat(values[i]));
        }
        ASSERT_TRUE(Sim().WithDetector([&](sim::SimDetector& detector) {
            detector.Bank().SetImage(detector::kChannelStatus, states);
            detector.Bank().SetImage(detector::kChannelValues, valueImage);
        }));
    }
    void FixEnvironment(const Environment& environment) {
        namespace fields = layout::environment_block;
        std::array<std::uint8_t, fields::kSize> image{};
        layout::StoreField(image, fields::kTemperature, BitsFromFloat(environment.temperature));
        layout::StoreField(image, fields::kHumidity, BitsFromFloat(environment.humidity));
        layout::StoreField(image, fields::kPressure, BitsFromFloat(environment.pressure));
        layout::StoreField(image, fields::kBatteryState, environment.batteryState);
        layout::StoreField(image, fields::kBatteryCharge, environment.batteryCharge);
        layout::StoreField(image, fields::kBatteryVoltage, environment.batteryVoltage);
        layout::StoreField(image, fields::kBatteryTemperature,
                           static_cast<std::uint32_t>(environment.batteryTemperature));
        ASSERT_TRUE(Sim().WithDetector([&](sim::SimDetector& detector) {
            detector.Bank().SetImage(detector::kEnvironment, image);
        }));
    }

    // Waits until the lists show a poll (the reading or the state of the first channel).
    void WaitForPoll() {
        ASSERT_TRUE(WaitUntil([&] {
            return Channels().RowCount() > 0 &&
                   !EnvironmentList()
                        .CellText(kBatteryStateRow, MeasurementEnvirListCtrl::kValueColumn)
                        .isEmpty();
        }));
    }
    std::optional<QColor> Background(const GridList& list, int row, int column = 0) {
        const QVariant colour =
            list.Model().data(list.Model().index(row, column), Qt::BackgroundRole);
        if (!colour.isValid()) {
            return std::nullopt;
        }
        return colour.value<QColor>();
    }
    QString Env(int row) {
        return EnvironmentList().CellText(row, MeasurementEnvirListCtrl::kValueColumn);
    }
};

TEST_F(MeasurementPageTest, ADetectorWithoutPolledChannelsSaysSoOnceItsDataIsThere) {
    SetSensorsMask(0);
    StartOn(W::kMeasurementsTab);
    EXPECT_TRUE(WaitUntil([&] { return Channels().EmptyText() == "Датчики не подключены"; }))
        << Channels().EmptyText().toStdString();
    EXPECT_EQ(Channels().RowCount(), 0);
    EXPECT_EQ(Graphs().PaneCount(), 0);
    Screenshot("measurements-no-sensors");
}

TEST_F(MeasurementPageTest, ChannelRowsShowTheStateTextReadingAndShade) {
    // Channels 1-5: in order, threshold 2 up, threshold 2 down, faulty, switched off.
    FixChannels({0x00, 0x14, 0x1C, 0x02, 0x01, 0, 0, 0}, {12.5f, 40.0f, 3.5f, 7.0f, 1.0f});
    StartOn(W::kMeasurementsTab);
    ASSERT_TRUE(WaitUntil([&] {
        return Channels().RowCount() == 5 &&
               Channels().CellText(4, MeasurementListCtrl::kStateColumn) == "канал отключен";
    }));

    const struct {
        const char* state;
        bool reading;
        std::optional<QColor> shade;
    } expected[] = {
        {"", true, std::nullopt},
        {"превышен порог 2", true, kLightRed},
        {"превышен порог 2 (вниз)", true, kLightRed},
        {"датчик неисправен", false, kLightRed},
        {"канал отключен", false, kGrey},
    };
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const auto& want = expected[row];
        EXPECT_EQ(Channels().CellText(row, MeasurementListCtrl::kChannelColumn),
                  QString::number(row + 1));
        EXPECT_FALSE(Channels().CellText(row, MeasurementListCtrl::kComponentColumn).isEmpty());
        EXPECT_EQ(Channels().CellText(row, MeasurementListCtrl::kStateColumn), want.state);
        EXPECT_EQ(!Channels().CellText(row, MeasurementListCtrl::kReadingColumn).isEmpty(),
                  want.reading);
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(Background(Channels(), row, column), want.shade) << "column " << column;
        }
    }
    // The reading with the unit of the channel's record, drawn bold.
    EXPECT_TRUE(Channels().CellText(0, MeasurementListCtrl::kReadingColumn).startsWith("12.5 "))
        << Channels().CellText(0, MeasurementListCtrl::kReadingColumn).toStdString();
    const QModelIndex reading = Channels().Model().index(0, MeasurementListCtrl::kReadingColumn);
    EXPECT_TRUE(Channels().Model().data(reading, Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(CutOffTexts(Page()).empty());
    Screenshot("measurements-channel-states");
}

struct EnvironmentCase {
    const char* name;
    Environment environment;
    // Rows 1..7 of the environment list: the value shown, and whether the row is light red.
    std::array<const char*, 7> values;
    std::array<bool, 7> alarms;
};

class EnvironmentRows : public MeasurementPageTest,
                        public ::testing::WithParamInterface<EnvironmentCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentRows,
    ::testing::Values(
        // Humidity over 95 is an alarm, pressure 100 kPa is not; a charge of 7 % is.
        EnvironmentCase{
            "HumidityHighAndBatteryLow",
            {21.5f, 96.0f, 100.0f, 0, 7, 3700, 215},
            {"21.5 град.C", "96.0%", "100 кПа", "", "заряд 7%", "3700 мВ", "21.5 град.C"},
            {false, true, false, false, true, false, false}},
        // Without a battery its voltage and temperature stay empty.
        EnvironmentCase{"NoBattery",
                        {-45.0f, 50.0f, 87.0f, 5, 0, 2500, 200},
                        {"-45.0 град.C", "50.0%", "87.0 кПа", "", "отсутствует", "", ""},
                        {true, false, true, false, true, false, false}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_P(EnvironmentRows, ShowTheValuesAndShadeThoseOutOfRange) {
    const EnvironmentCase& test = GetParam();
    FixEnvironment(test.environment);
    StartOn(W::kMeasurementsTab);
    WaitForPoll();
    for (int row = kTemperatureRow; row <= kBatteryTemperatureRow; ++row) {
        SCOPED_TRACE(row);
        const auto at = static_cast<std::size_t>(row - kTemperatureRow);
        if (row == kBatteryTitleRow) {
            EXPECT_EQ(EnvironmentList().CellText(row, 0), "Аккумулятор");
            continue;
        }
        EXPECT_EQ(Env(row), QString::fromUtf8(test.values[at]));
        EXPECT_EQ(Background(EnvironmentList(), row).has_value(), test.alarms[at]);
    }
    // The titles are bold; the coordinates' label too.
    for (int row : {kEnvironmentTitleRow, kBatteryTitleRow, kCoordinatesRow, kTemperatureRow}) {
        const QModelIndex label = EnvironmentList().Model().index(row, 0);
        EXPECT_EQ(EnvironmentList().Model().data(label, Qt::FontRole).value<QFont>().bold(),
                  row != kTemperatureRow)
            << "row " << row;
    }
    EXPECT_TRUE(CutOffTexts(Page()).empty());
}

TEST_F(MeasurementPageTest, FivePolledChannelsGiveTwoRowsOfFourPanesWithTheLatestReadings) {
    StartOn(W::kMeasurementsTab);
    // Some polls: each pane shows that many points of its channel.
    ASSERT_TRUE(WaitUntil(
        [&] { return Graphs().PaneCount() == 5 && Graphs().Pane(0)->Model().Points().Size() >= 4; },
        15'000));
    ASSERT_EQ(Graphs().PaneCount(), 5);
    const QRect area = Graphs().contentsRect();
    std::array<QRect, 5> panes;
    for (int i = 0; i < 5; ++i) {
        panes[static_cast<std::size_t>(i)] = Graphs().Pane(i)->geometry();
        EXPECT_FALSE(Graphs().Pane(i)->Model().PaneTitle().empty()) << "pane " << i;
        EXPECT_TRUE(Graphs().Pane(i)->isVisible()) << "pane " << i;
    }
    EXPECT_EQ(Graphs().Pane(5), nullptr);
    EXPECT_EQ(Graphs().Pane(0)->Model().PaneTitle(), "CO, мг/м3");
    // The first row of four reaches the right edge; the fifth pane starts the second row, as
    // wide as the others, and the rest of that row stays empty.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panes[static_cast<std::size_t>(i)].top(), area.top()) << "pane " << i;
    }
    EXPECT_EQ(panes[3].right(), area.right());
    EXPECT_EQ(panes[4].left(), area.left());
    EXPECT_EQ(panes[4].top(), panes[0].bottom() + 1);
    EXPECT_EQ(panes[4].bottom(), area.bottom());
    EXPECT_EQ(panes[4].width(), panes[0].width());
    EXPECT_LE(Graphs().Pane(0)->Model().Points().Size(), GraphWnd::kShownPointCount);
    EXPECT_TRUE(CutOffTexts(Page()).empty());
    Screenshot("measurements-page-graphs");
}

TEST_F(MeasurementPageTest, TheLogHasALineForEachPollWithTheValidChannelsOnly) {
    // Only channels 1 and 3 have a valid value (bit 0 of the others is set).
    FixChannels({0x00, 0x01, 0x00, 0x01, 0x01, 0, 0, 0}, {12.5f, 2.0f, 3.25f, 4.0f, 5.0f});
    FixEnvironment({});
    const std::string path = Folder().File("melog.csv");
    StartOn(W::kMeasurementsTab);
    auto* box = RequireControl<QCheckBox>(&Page(), M::kWriteLog);

    // A cancelled save dialog leaves the box cleared.
    Click(M::kWriteLog);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(Engine().IsMeasurementLogOn());
    ASSERT_EQ(Ask().Calls().size(), 1u);
    EXPECT_EQ(Ask().Calls()[0].file.defaultName, "melog.csv");

    Ask().AnswerSaveFile(QString::fromStdString(path));
    Click(M::kWriteLog);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(Engine().IsMeasurementLogOn());
    const auto lines = [&] {
        return QString::fromStdString(Cp1251ToUtf8(kavrim::test::ReadFile(path))).split("\r\n");
    };
    ASSERT_TRUE(WaitUntil([&] { return lines().size() >= 3; }));  // header, a poll, the end

    const QStringList written = lines();
    EXPECT_EQ(written[0],
              "Дата/время;Канал 1;Канал 2;Канал 3;Канал 4;Канал 5;Канал 6;Канал 7;"
              "Температура;Влажность;Давление;Состояние;Напряжение;Температура");
    const QRegularExpression line(
        R"(^\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d;12\.5000;;3\.2500;;;;;21\.5;45\.0;101;заряд 57%;3900;23\.4$)");
    EXPECT_TRUE(line.match(written[1]).hasMatch()) << written[1].toStdString();

    // Leaving the tab closes the log and clears the box.
    Window().SelectTab(W::kCalibrationTab);
    EXPECT_FALSE(Engine().IsMeasurementLogOn());
    EXPECT_FALSE(box->isChecked());
}

// The disk fills up while the log is written (here: a file size limit, which the test process
// gets as an error, not as a signal): the page clears the box and says so once, and polling
// goes on.
TEST_F(MeasurementPageTest, ALogLineThatCannotBeWrittenClearsTheBoxWithAMessage) {
    const std::string path = Folder().File("melog.csv");
    StartOn(W::kMeasurementsTab);
    auto* box = RequireControl<QCheckBox>(&Page(), M::kWriteLog);
    Ask().AnswerSaveFile(QString::fromStdString(path));
    Click(M::kWriteLog);
    ASSERT_TRUE(box->isChecked());
    Ask().ForgetCalls();

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldAction {};
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &oldAction), 0);
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(path));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool reported = WaitUntil([&] { return !box->isChecked(); });
    const std::uint64_t polls = Trace().size();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &oldAction, nullptr);

    ASSERT_TRUE(reported);
    EXPECT_FALSE(Engine().IsMeasurementLogOn());
    ASSERT_EQ(Ask().Calls().size(), 1u);
    EXPECT_EQ(Ask().Calls()[0].box.text, "Сохранение файла не удалось.");
    EXPECT_TRUE(WaitUntil([&] { return Trace().size() > polls + 5; })) << "polling goes on";
    EXPECT_EQ(Ask().Calls().size(), 1u) << "said once";
}

TEST_F(MeasurementPageTest, LeavingTheTabStopsPollingAndEmptiesTheChannelList) {
    StartOn(W::kMeasurementsTab);
    WaitForPoll();
    EXPECT_TRUE(Graphs().isEnabled());
    Window().SelectTab(W::kCalibrationTab);
    // The calibration tab starts its own operation at once: the polling is what must have ended.
    EXPECT_NE(Engine().State(), kEngineMeasurements);
    EXPECT_EQ(Channels().RowCount(), 0);
    EXPECT_FALSE(Graphs().isEnabled());

    // Back on the tab, polling starts again.
    Window().SelectTab(W::kMeasurementsTab);
    EXPECT_EQ(Engine().State(), kEngineMeasurements);
    WaitForPoll();
}

TEST_F(MeasurementPageTest, ALostDetectorClearsThePanesAndF2PollsAgain) {
    StartOn(W::kMeasurementsTab);
    ASSERT_TRUE(WaitUntil([&] {
        return Graphs().PaneCount() == 5 && Graphs().Pane(0)->Model().Points().Size() >= 1;
    }));
    Sim().Stop();
    ASSERT_TRUE(WaitUntil([&] { return Engine().LinkState() == kLinkFailed; }, 20'000));
    ASSERT_TRUE(WaitForIdle());
    const auto cleared = [&] {
        for (int i = 0; i < Graphs().PaneCount(); ++i) {
            const GraphModel& pane = Graphs().Pane(i)->Model();
            if (!pane.PaneTitle().empty() || pane.Slots()[0] != -1) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(WaitUntil(cleared));
    ForwardedKey(ForwardedKeyEvent::kF2);
    EXPECT_EQ(Engine().State(), kEngineMeasurements);
}

// A lost link: the last readings go (the rows stay), the status line says when polling tries
// again, and once the detector is back the page polls it by itself, without F2.
TEST_F(MeasurementPageTest, AfterALostLinkTheReadingsGoAndPollingComesBackByItself) {
    StartOn(W::kMeasurementsTab);
    Page().SetPollRetryInterval(200);
    const auto anyReading = [&] {
        for (int row = 0; row < Channels().RowCount(); ++row) {
            if (!Channels().CellText(row, MeasurementListCtrl::kReadingColumn).isEmpty()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(WaitUntil(anyReading));
    const int rows = Channels().RowCount();

    Sim().Stop();
    ASSERT_TRUE(WaitUntil([&] { return Engine().LinkState() == kLinkFailed; }, 20'000));
    DeliverPosted();
    ASSERT_EQ(Channels().RowCount(), rows);
    for (int row = 0; row < rows; ++row) {
        EXPECT_TRUE(Channels().CellText(row, MeasurementListCtrl::kReadingColumn).isEmpty()) << row;
        EXPECT_FALSE(Channels().CellText(row, MeasurementListCtrl::kChannelColumn).isEmpty());
    }
    EXPECT_TRUE(Env(kBatteryStateRow).isEmpty());

    RestartSim();
    EXPECT_TRUE(WaitUntil(
        [&] { return !Channels().CellText(0, MeasurementListCtrl::kReadingColumn).isEmpty(); },
        20'000));
    EXPECT_EQ(Engine().State(), kEngineMeasurements);
    EXPECT_EQ(Page().StatusNote(), "");
}

// A channel record that did not come once is asked for again at the next poll: the channel gets
// its gas name and its pane a title.
TEST_F(MeasurementPageTest, AChannelRecordThatFailedOnceIsReadAgain) {
    const std::uint16_t second = detector::kChannelRecordBase + 1;
    ASSERT_TRUE(Sim().WithDetector([&](sim::SimDetector& detector) {
        std::vector<std::uint16_t> record;
        ASSERT_EQ(detector.Bank().Read(second, detector::kChannelRecordRegisters, record), 0);
        auto refusals = std::make_shared<int>(1);
        detector.Bank().MapInput(
            second, detector::kChannelRecordRegisters,
            [record, refusals](std::uint16_t, std::span<std::uint16_t> out) -> std::uint8_t {
                if ((*refusals)-- > 0) {
                    return sim::kExceptionDeviceFailure;
                }
                std::copy_n(record.begin(), std::min(record.size(), out.size()), out.begin());
                return 0;
            });
    }));
    StartOn(W::kMeasurementsTab);
    EXPECT_TRUE(WaitUntil([&] {
        return Channels().RowCount() > 1 &&
               !Channels().CellText(1, MeasurementListCtrl::kComponentColumn).isEmpty() &&
               Graphs().PaneCount() > 1 && !Graphs().Pane(1)->Model().PaneTitle().empty();
    }));
}

}  // namespace
}  // namespace kavrim::ui::test
