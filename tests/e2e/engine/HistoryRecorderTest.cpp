// SPDX-License-Identifier: GPL-3.0-or-later
// The service history's recorder beside the engine, as the programs run it, against the
// stand-in detector: what each operation leaves in a real history file.
#include <atomic>

#include "core/history/HistoryRecorder.h"
#include "core/sensorproto/SensorWriteCodes.h"
#include "e2e/engine/SensorSimFixture.h"
#include "support/SkippingClock.h"
#include "support/TemporaryFolder.h"

namespace kavrim::e2e {
namespace {

constexpr const char* kSerial = "00000042";

class HistoryRecorderTest : public SensorSimFixture {
  protected:
    static constexpr WindowId kRecorderWindow = 8;

    HistoryRecorderTest() {
        engine.UseClock(clock);
        poster.AddWindow(kRecorderWindow);
        for (const std::uint32_t code : HistoryRecorder::Codes()) {
            engine.Subscribe(kRecorderWindow, code);
        }
    }
    ~HistoryRecorderTest() override {
        engine.StopOperation();
        recorder_.reset();
        writer_.reset();
    }

    void StartWith(const Json& state = Json::object()) {
        Json whole = {{"serial_number", kSerial},
                      {"calibration_password", kCalibrationPassword},
                      {"manufacturer_password", kManufacturerPassword}};
        for (const auto& [key, value] : state.items()) {
            whole[key] = value;
        }
        StartDetector(Link::kTcp, whole);
        engine.SetPasswords({kDevicePassword, kManufacturerPassword, kCalibrationPassword});
    }

    // The recorder's notifications, handed to it as the window thread would.
    void Pump() {
        while (const auto notification = poster.TryTake(kRecorderWindow)) {
            recorder_->OnNotification(*notification);
        }
    }
    void Run(const std::function<bool(Engine&)>& start) {
        RunToEnd(start);
        Pump();
    }
    ServiceHistory& Flushed() {
        writer_->Flush();
        if (!reader_) {
            std::string error;
            reader_ = ServiceHistory::Open(file_, error, false);
            EXPECT_TRUE(reader_) << error;
        }
        return *reader_;
    }
    void WaitForPoints(std::size_t points) {
        std::vector<Notification> seen;
        for (std::size_t i = 0; i < points; ++i) {
            ASSERT_TRUE(WaitFor(kPointListChanged, seen)) << "point " << i;
        }
        Pump();
    }

    test::SkippingClock clock;
    test::TemporaryFolder folder_;
    const std::filesystem::path file_ = folder_.Path() / "history.sqlite";
    std::atomic<int> reports_{0};
    std::atomic<HistoryTime> now_{1'767'225'600};
    std::unique_ptr<HistoryWriter> writer_ =
        std::make_unique<HistoryWriter>(file_, [this](const std::string&) { ++reports_; });
    std::unique_ptr<HistoryRecorder> recorder_ = std::make_unique<HistoryRecorder>(
        engine, *writer_,
        HistoryRecorderOptions{"Петров", nullptr, [this] { return now_.load(); }});
    std::unique_ptr<ServiceHistory> reader_;
};

TEST_F(HistoryRecorderTest, ADeviceReadRecordsTheDetectorAndLaterReadsGoUnderItsSerial) {
    StartWith({{"firmware_version", "1.07"}});
    Run([](Engine& e) { return e.ReadDeviceParameters(); });
    Run([](Engine& e) { return e.ReadEventJournal(); });
    Run([](Engine& e) { return e.ReadMeasurementJournal(); });

    ServiceHistory& history = Flushed();
    const auto detectors = history.Detectors();
    ASSERT_EQ(detectors.size(), 1u);
    EXPECT_EQ(detectors[0].serial, kSerial);
    EXPECT_EQ(detectors[0].firmware, "1.07");
    EXPECT_EQ(detectors[0].modbusAddress, 1);
    const auto snapshot = history.LastSnapshot(kSerial);
    ASSERT_TRUE(snapshot);
    EXPECT_NE(snapshot->profile.find("SensorsMask="), std::string::npos);
    // Without a key to protect them, passwords and keys stay out of the snapshot.
    EXPECT_EQ(snapshot->profile.find("WiFiPass="), std::string::npos);
    // The journal pages' reads do not read the serial number: the device read's is used.
    EXPECT_EQ(history.ArchiveCounts(kSerial).events, 40);
    EXPECT_EQ(history.ArchiveCounts(kSerial).measurements, 40);
    EXPECT_TRUE(history.Tail(kSerial, HistoryJournal::kEvents));
    EXPECT_EQ(reports_, 0);
}

TEST_F(HistoryRecorderTest, AJournalReadOfAnUnknownDetectorIsNotRecorded) {
    StartWith();
    Run([](Engine& e) { return e.ReadEventJournal(); });
    EXPECT_FALSE(recorder_->LastSkipped().empty());
    writer_->Flush();
    EXPECT_FALSE(std::filesystem::exists(file_));  // nothing recorded, no file made
}

TEST_F(HistoryRecorderTest, AClearIsRecordedWithItsCountsAndLosesNoArchivedRecord) {
    StartWith({{"clear_duration_ms", 0}});
    Run([](Engine& e) { return e.ReadDeviceParameters(); });
    Run([](Engine& e) { return e.ReadEventJournal(); });
    Run([](Engine& e) { return e.ClearJournals(true, false); });
    Run([](Engine& e) { return e.ReadEventJournal(); });

    ServiceHistory& history = Flushed();
    const auto clears = history.JournalClears(kSerial);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_TRUE(clears[0].ok);
    EXPECT_TRUE(clears[0].events);
    EXPECT_FALSE(clears[0].measurements);
    EXPECT_EQ(clears[0].eventsCleared, 40);
    EXPECT_EQ(history.ArchiveCounts(kSerial).events, 40);
}

TEST_F(HistoryRecorderTest, ADeviceWriteIsRecordedItemByItem) {
    StartWith();
    Run([](Engine& e) { return e.ReadDeviceParameters(); });
    DeviceWriteRequest request;
    request.setClock = true;
    request.serialNumber = "00000099";
    request.writeSerialNumber = true;
    Run([&](Engine& e) { return e.WriteDeviceParameters(request); });

    ServiceHistory& history = Flushed();
    // Recorded under the serial the detector had; the next reads go under the new one.
    const auto writes = history.DeviceWrites(kSerial);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(writes[0].clockSet);
    EXPECT_EQ(writes[0].serialGiven, "00000099");
    EXPECT_EQ(writes[0].items,
              (std::vector<WrittenItem>{{"clock", "written"}, {"serial_number", "written"}}));
    EXPECT_EQ(recorder_->KnownSerial(), "00000099");
}

// A C1 calibration handed to the running cyclic loop: as found the concentration and the point
// values held before it, as left the module's answer and the concentration of the cycle's read.
TEST_F(HistoryRecorderTest, TheLoopGivesTheCalibrationBothSides) {
    StartWith({{"channels", Json::array({{{"channel", 1}, {"module", {{"type", "Semi"}}}}})}});
    Run([](Engine& e) { return e.ReadDeviceParameters(); });
    ASSERT_TRUE(engine.StartSensorAccess());
    Run([](Engine& e) { return e.ReadSensorParameters(0); });
    LoopMeasurementRequest loop;
    loop.cyclic = true;
    loop.concentration = true;
    ASSERT_TRUE(engine.SetLoopRequest(loop));
    WaitForPoints(1);
    // The points of the cycles so far are not those after the calibration.
    while (poster.TryTake(kWindow)) {
    }
    Pump();
    const SensorState before = engine.CopySensorState();
    ASSERT_TRUE(before.concentration.valid);

    ASSERT_TRUE(engine.WriteSensorValue({kCalibratePoint1Code, {"20"}}));
    WaitForPoints(2);
    StopAndDrain();
    Pump();

    ServiceHistory& history = Flushed();
    const auto calibrations = history.Calibrations();
    ASSERT_EQ(calibrations.size(), 1u) << recorder_->LastSkipped() << " " << reports_;
    const CalibrationRecord& c = calibrations[0];
    EXPECT_EQ(c.detectorSerial, kSerial);
    EXPECT_EQ(c.channel, 1);
    EXPECT_EQ(c.sensorType, before.sensorType.text);
    EXPECT_EQ(c.point, "C1");
    EXPECT_DOUBLE_EQ(c.value, 20.0);
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.technician, "Петров");
    // The module reads slowly drifting values: what the tool held before the command is close
    // to the concentration copied here, and the first reading after it is the reference gas's.
    ASSERT_TRUE(c.asFound && c.asFound->concentration);
    EXPECT_NEAR(*c.asFound->concentration, std::stod(before.concentration.text), 0.5);
    ASSERT_TRUE(c.asLeft);
    EXPECT_EQ(c.asLeft->Find("C1"), 20.0);
    ASSERT_TRUE(c.asLeft->concentration);
    EXPECT_NEAR(*c.asLeft->concentration, 20.0, 0.5);
    ASSERT_EQ(history.Sensors(kSerial).size(), 1u);
    EXPECT_EQ(history.Sensors(kSerial)[0].sensorType, before.sensorType.text);
}

// A concentration that comes more than two minutes after the calibration is not its as-left.
TEST_F(HistoryRecorderTest, AConcentrationReadTooLateLeavesTheAsLeftConcentrationEmpty) {
    StartWith({{"channels", Json::array({{{"channel", 1}, {"module", {{"type", "Semi"}}}}})}});
    Run([](Engine& e) { return e.ReadDeviceParameters(); });
    ASSERT_TRUE(engine.StartSensorAccess());
    Run([](Engine& e) { return e.WriteSensorValue({kCalibratePoint2Code, {"50"}}); });
    now_ += HistoryRecorder::kAsLeftWindow.count() + 1;
    Run([](Engine& e) { return e.ReadSensorValues({{SensorParameter::DT, 1, false}}); });

    const auto calibrations = Flushed().Calibrations();
    ASSERT_EQ(calibrations.size(), 1u);
    EXPECT_TRUE(calibrations[0].ok);
    ASSERT_TRUE(calibrations[0].asLeft);
    EXPECT_EQ(calibrations[0].asLeft->Find("C2"), 50.0);
    EXPECT_FALSE(calibrations[0].asLeft->concentration);
}

}  // namespace
}  // namespace kavrim::e2e
