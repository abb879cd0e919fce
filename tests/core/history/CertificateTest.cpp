// SPDX-License-Identifier: GPL-3.0-or-later
// The certificate's content from the history: the day's calibrations grouped by channel, the
// sensors' identity, the day in local time, the next due date, and what is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "HistoryTestSupport.h"
#include "core/history/Certificate.h"
#include "core/history/ServiceHistory.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {
namespace {

// Local time five hours east of UTC (a POSIX rule, no zone files needed) while a test runs, so
// that the local day and the UTC day differ.
class LocalZone {
  public:
    LocalZone() {
        // The old value is copied into a string because the pointer from getenv may not survive
        // the setenv below.
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        // POSIX writes the offset as what is added to local time to get UTC, so -5 means five
        // hours east.
        setenv("TZ", "<+05>-5", 1);
        tzset();
    }
    ~LocalZone() {
        // An empty old_ means that TZ was not set at all, and then it has to be removed again, not
        // set to an empty text.
        old_ ? setenv("TZ", old_->c_str(), 1) : unsetenv("TZ");
        tzset();
    }
    // A copy would restore TZ a second time, at the end of its own life.
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

  private:
    std::optional<std::string> old_;
};

// Goes through mktime, so the result depends on the zone in force and is right for these tests
// while a LocalZone lives. For example 2026-12-14 00:01 here is 2026-12-13 19:01 UTC.
HistoryTime LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm local{};
    // tm counts years from 1900 and months from 0, so December 2026 is 126 and 11.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative value leaves it to mktime to find out whether summer time applies.
    local.tm_isdst = -1;
    return static_cast<HistoryTime>(std::mktime(&local));
}

// Gives a test one detector, KT-7, with sensors on channels 1 and 3. The gap in the channel
// numbers keeps a channel's number distinct from its index in the certificate.
class CertificateTest : public TemporaryFolderTest {
  protected:
    void SetUp() override {
        std::string error;
        history_ = ServiceHistory::Open(dir_ / "h.sqlite", error);
        ASSERT_TRUE(history_) << error;
        HistoryDetector detector;
        detector.serial = "KT-7";
        detector.firmware = "3.12";
        detector.verificationDate = 1'767'225'600;
        detector.firstSeen = detector.lastSeen = LocalTime(2026, 12, 1, 9, 0);
        ASSERT_TRUE(history_->RecordDetector(detector));
        for (const auto& [channel, type, serial, substance] :
             {std::tuple{1, "ТК", "S-1", "CH4"}, std::tuple{3, "ЭХ", "S-3", "CO"}}) {
            HistorySensor sensor;
            sensor.detectorSerial = "KT-7";
            sensor.channel = channel;
            sensor.sensorType = type;
            sensor.sensorSerial = serial;
            sensor.substance = substance;
            // Range and units are stored as one text and the certificate shows them apart. The
            // second units text has a space of its own, so the split must come at the first space.
            sensor.range = channel == 1 ? "0.0-100.0 %НКПР" : "0.0-200.0 % об.";
            sensor.firstSeen = sensor.lastSeen = detector.firstSeen;
            ASSERT_TRUE(history_->RecordSensor(sensor));
        }
    }

    // Type and serial follow the channel so that the calibration matches the sensor recorded in
    // SetUp. The defaults describe a successful command.
    void Calibrate(int channel, const char* point, HistoryTime time, bool ok = true,
                   const char* technician = "Петров") {
        CalibrationRecord c = SampleCalibration("KT-7", point, time, {1.5, {}}, {0.1, {}});
        c.channel = channel;
        c.sensorType = channel == 1 ? "ТК" : "ЭХ";
        c.sensorSerial = channel == 1 ? "S-1" : "S-3";
        c.ok = ok;
        c.failure = ok ? "" : "no answer";
        c.technician = technician;
        ASSERT_TRUE(history_->RecordCalibration(c)) << history_->LastError();
    }

    // Without a day, the certificate is for the day of the detector's latest calibration. The
    // interval of 180 days gives the next due date.
    std::optional<Certificate> Make(std::optional<CalendarDate> day, std::string& error) {
        return CertificateFromHistory(*history_, "KT-7", day, 180, error);
    }

    // Declared before history_, so the zone is in force before SetUp computes its first local time
    // and is restored after the history has been closed.
    LocalZone zone_;
    std::unique_ptr<ServiceHistory> history_;
};

TEST_F(CertificateTest, TheDayOfTheLatestCalibrationWithEveryCommandOfThatDay) {
    Calibrate(1, "C1", LocalTime(2026, 12, 13, 23, 59));  // the day before, local time
    // Still 13 December in UTC, as is the command at 00:30. Grouping by UTC day would lose both
    // from the certificate of the 14th.
    Calibrate(3, "C2", LocalTime(2026, 12, 14, 0, 1), false, "Сидоров");
    Calibrate(1, "C1", LocalTime(2026, 12, 14, 0, 30));
    Calibrate(3, "C2", LocalTime(2026, 12, 14, 10, 0), true, "Сидоров");
    Calibrate(3, "C1", LocalTime(2026, 12, 14, 10, 5), true, "Петров");

    std::string error;
    const auto certificate = Make(std::nullopt, error);
    ASSERT_TRUE(certificate) << error;
    EXPECT_EQ(certificate->detectorSerial, "KT-7");
    EXPECT_EQ(certificate->firmware, "3.12");
    EXPECT_EQ(certificate->verificationDate, 1'767'225'600u);
    EXPECT_EQ(certificate->day, (CalendarDate{14, 12, 2026}));
    // 180 days after 14 December 2026: 17 days to the end of the year, 151 to the end of May, and
    // 12 more.
    EXPECT_EQ(certificate->nextCalibrationDue, (CalendarDate{12, 6, 2027}));
    EXPECT_EQ(certificate->calibrationIntervalDays, 180);
    // A name appears once, in the order of the first command of the day: 00:01, then 00:30.
    EXPECT_EQ(certificate->technicians, (std::vector<std::string>{"Сидоров", "Петров"}));
    ASSERT_EQ(certificate->channels.size(), 2u);

    const CertificateChannel& first = certificate->channels[0];
    EXPECT_EQ(first.channel, 1);
    EXPECT_EQ(first.substance, "CH4");
    EXPECT_EQ(first.range, "0.0-100.0");
    EXPECT_EQ(first.units, "%НКПР");
    EXPECT_EQ(first.sensorType, "ТК");
    EXPECT_EQ(first.sensorSerial, "S-1");
    ASSERT_EQ(first.points.size(), 1u);  // the command of the day before is not in it
    EXPECT_EQ(first.points[0].time, LocalTime(2026, 12, 14, 0, 30));
    EXPECT_EQ(first.points[0].asFound, 1.5);
    EXPECT_EQ(first.points[0].asLeft, 0.1);
    EXPECT_TRUE(first.passed);

    // A point that failed and then succeeded passes; the commands in the order sent.
    const CertificateChannel& second = certificate->channels[1];
    EXPECT_EQ(second.channel, 3);
    EXPECT_EQ(second.substance, "CO");
    EXPECT_EQ(second.range, "0.0-200.0");
    EXPECT_EQ(second.units, "% об.");
    // Failed commands are listed too: C2 failed, C2 repeated, then C1.
    ASSERT_EQ(second.points.size(), 3u);
    EXPECT_EQ(second.points[0].point, "C2");
    EXPECT_FALSE(second.points[0].ok);
    EXPECT_EQ(second.points[0].failure, "no answer");
    EXPECT_EQ(second.points[2].point, "C1");
    EXPECT_TRUE(second.passed);
    EXPECT_TRUE(certificate->Passed());

    // The day before on its own.
    const auto before = Make(CalendarDate{13, 12, 2026}, error);
    ASSERT_TRUE(before) << error;
    // Channel 3 has a sensor but no command on the 13th, so it gets no entry.
    ASSERT_EQ(before->channels.size(), 1u);
    EXPECT_EQ(before->channels[0].points.size(), 1u);
}

// The reverse of the failed and repeated C2 above: the last command for a point decides, so an
// earlier success does not save it.
TEST_F(CertificateTest, APointWhoseLastCommandFailedFailsItsChannel) {
    Calibrate(1, "C2", LocalTime(2026, 12, 14, 10, 0));
    Calibrate(1, "C2", LocalTime(2026, 12, 14, 10, 5), false);
    std::string error;
    const auto certificate = Make(std::nullopt, error);
    ASSERT_TRUE(certificate) << error;
    ASSERT_EQ(certificate->channels.size(), 1u);
    EXPECT_FALSE(certificate->channels[0].passed);
    // One failed channel is enough to fail the certificate.
    EXPECT_FALSE(certificate->Passed());
}

TEST_F(CertificateTest, NothingToCertifyIsRefusedWithAReason) {
    std::string error;
    // The detector is on record from SetUp but has no calibrations yet, which is a different
    // reason from an unknown detector.
    EXPECT_FALSE(Make(std::nullopt, error));
    EXPECT_EQ(error, "the history holds no calibration of detector KT-7");
    Calibrate(1, "C1", LocalTime(2026, 12, 14, 10, 0));
    // Calibrations exist now, but on the 14th, so the reason names the day asked for.
    EXPECT_FALSE(Make(CalendarDate{15, 12, 2026}, error));
    EXPECT_EQ(error, "the history holds no calibration of detector KT-7 on 2026-12-15");
    EXPECT_FALSE(CertificateFromHistory(*history_, "KT-8", std::nullopt, 180, error));
    EXPECT_EQ(error, "the history holds no detector KT-8");
}

}  // namespace
}  // namespace kavrim::test
