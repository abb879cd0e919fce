// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cli/CertificateJson.h"

namespace kavrim::cli {
namespace {

// Builds a certificate with one channel and two points, converts it with CertificateJson and
// compares the result key by key. One point failed without readings and the other succeeded with
// both, so the optional readings are checked as null and as numbers in one pass.
TEST(CertificateJson, EveryFieldUnderItsKey) {
    Certificate certificate;
    certificate.tool = "Kavrim-TEK Setup";
    certificate.toolVersion = "1.4.2";
    certificate.detectorSerial = "00012345";
    certificate.firmware = "3.12";
    certificate.day = {14, 12, 2026};
    certificate.technicians = {"Петров"};
    certificate.calibrationIntervalDays = 180;
    certificate.nextCalibrationDue = {12, 6, 2027};
    CertificateChannel channel{2, "CH4", "0-100", "%НКПР", "ТК", "S-22", {}, true};
    CertificatePoint ok{"C2", 50, 47, 50.1, true, "", 1'797'000'000, "Петров"};
    CertificatePoint failed{"C1",  0,           std::nullopt,  std::nullopt,
                            false, "no answer", 1'796'999'000, "Петров"};
    // The failed point comes first, 1000 seconds before the good one, and the checks below expect
    // the array to keep this order.
    channel.points = {failed, ok};
    certificate.channels = {channel};

    const Json json = CertificateJson(certificate);
    EXPECT_EQ(json["tool"], "Kavrim-TEK Setup");
    EXPECT_EQ(json["tool_version"], "1.4.2");
    EXPECT_EQ(json["detector_serial"], "00012345");
    EXPECT_EQ(json["firmware"], "3.12");
    // The verification date was left unset above, and an unset date is expected as null rather
    // than as some date text.
    EXPECT_TRUE(json["verification_date"].is_null());
    EXPECT_EQ(json["date"], "2026-12-14");
    EXPECT_EQ(json["next_calibration_due"], "2027-06-12");
    EXPECT_EQ(json["calibration_interval_days"], 180);
    EXPECT_EQ(json["technicians"], Json::array({"Петров"}));
    // One failed point does not turn this to false: the channel was built with true as its last
    // field.
    EXPECT_EQ(json["passed"], true);
    ASSERT_EQ(json["channels"].size(), 1u);
    const Json& shown = json["channels"][0];
    EXPECT_EQ(shown["channel"], 2);
    EXPECT_EQ(shown["substance"], "CH4");
    EXPECT_EQ(shown["range"], "0-100");
    EXPECT_EQ(shown["unit"], "%НКПР");
    EXPECT_EQ(shown["sensor_type"], "ТК");
    EXPECT_EQ(shown["sensor_serial"], "S-22");
    ASSERT_EQ(shown["points"].size(), 2u);
    const Json& first = shown["points"][0];
    EXPECT_EQ(first["point"], "C1");
    EXPECT_EQ(first["result"], "failed");
    EXPECT_EQ(first["failure"], "no answer");
    EXPECT_TRUE(first["as_found"].is_null());
    EXPECT_TRUE(first["as_left"].is_null());
    const Json& second = shown["points"][1];
    EXPECT_EQ(second["value"], 50.0);
    EXPECT_EQ(second["as_found"], 47.0);
    EXPECT_EQ(second["as_left"], 50.1);
    EXPECT_EQ(second["result"], "ok");
    EXPECT_EQ(second["time"], IsoTime(1'797'000'000));
    EXPECT_EQ(second["technician"], "Петров");
}

}  // namespace
}  // namespace kavrim::cli
