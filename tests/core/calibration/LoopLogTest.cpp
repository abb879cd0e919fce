// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/base/LocalTime.h"
#include "core/calibration/LoopLog.h"
#include "core/calibration/LoopMeasurementRequest.h"

namespace kavrim {
namespace {

// Checks the loop log written during measurement and the request that decides whether anything is
// measured. FormatLoopLogLine turns a time and a point into one line of semicolon-separated
// fields, and LoopLogFile writes such lines to disk. The expected lines take their time from
// LocalTimeText, because the text of this fixed moment depends on the local time zone.
constexpr std::time_t kWhen = 1718000000;

TEST(LoopLogTest, APointWithOnlyTheConcentration) {
    SensorCalibrationLoopMeasurementsPoint point;
    point.SetFloat(0, 12.5f);
    const std::string line = FormatLoopLogLine(kWhen, point);
    EXPECT_EQ(line, LocalTimeText(kWhen) + ";12,5000" + std::string(29, ';'));
    // Thirty separators for thirty fields after the time: slots 0 to 17 make 18 and slots 20 to 31
    // make 12. Missing values keep their separator, so columns never shift.
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 30);
}

// Each value in its own format; 18 and 19 are never written, the module values follow 17.
TEST(LoopLogTest, EveryFieldInItsFormat) {
    SensorCalibrationLoopMeasurementsPoint point;
    for (std::size_t slot = 0; slot < 32; ++slot) {
        // Eighths are exact in binary, so some values are true ties when rounded, and these go to
        // the even digit: 1.25 gives 1,2 and 1.75 gives 1,8.
        point.SetFloat(slot, 1.0f + static_cast<float>(slot) / 8);
    }
    // Replaces the 4.875 from the loop, so that the last field also covers a negative sign.
    point.SetFloat(31, -2.25f);
    const std::string fields = FormatLoopLogLine(kWhen, point).substr(LocalTimeText(kWhen).size());
    EXPECT_EQ(fields,
              ";1,0000;1,1;1,2;1,38;1,5;1,6;1,8;1,9;2,000;2,1;2,2;2,38;2,50;2,6;2,8"
              ";2,8750;3,0000;3,1250"
              ";3,5000;3,6250;3,7500;3,8750;4,0000;4,1250;4,2500;4,3750;4,5000;4,6250;4,7500"
              ";-2,2500");
}

// A NaN or an infinity that a module sends is no value: its field stays empty.
TEST(LoopLogTest, ValuesThatAreNoNumbersLeaveTheirFieldEmpty) {
    for (const float odd :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        SensorCalibrationLoopMeasurementsPoint point;
        // The slot is set and therefore valid, so the field can only be empty because the value
        // itself is checked.
        point.SetFloat(0, odd);
        point.SetFloat(1, 2.5f);
        EXPECT_EQ(FormatLoopLogLine(kWhen, point),
                  LocalTimeText(kWhen) + ";;2,5" + std::string(28, ';'));
        EXPECT_EQ(LoopValueText(point, 0), "");
    }
}

TEST(LoopLogTest, TheFileHasOneCrLfLinePerPoint) {
    const std::string path = ::testing::TempDir() + "kavrim-looplog.csv";
    SensorCalibrationLoopMeasurementsPoint point;
    point.SetFloat(2, 21.0f);
    {
        // The inner block destroys the log before the file is read back, so the check does not
        // depend on when lines are flushed.
        LoopLogFile file;
        ASSERT_TRUE(file.Open(path));
        file.Write(kWhen, point);
        file.Write(kWhen, point);
    }
    // Binary mode keeps the line ends as stored; text mode on Windows would turn CR LF into LF and
    // hide a difference.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string bytes(4096, '\0');
    // Cuts the buffer to the bytes read, as the leftover zeros would break the comparison below.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    const std::string line = FormatLoopLogLine(kWhen, point) + "\r\n";
    // The file stays in the temporary folder after the test, so on a repeated run this also
    // requires Open to start from an empty file.
    EXPECT_EQ(bytes, line + line);

    // Open does not create missing folders: it reports failure and the object stays closed.
    LoopLogFile again;
    EXPECT_FALSE(again.Open(::testing::TempDir() + "no-such-folder/looplog.csv"));
    EXPECT_FALSE(again.IsOpen());
}

// What asks for measurement: every read the point keeps; the converter read of the cyclic mode
// alone does not, and without the cyclic mode such a request is empty.
TEST(LoopMeasurementRequestTest, WhatMakesARequestEmpty) {
    LoopMeasurementRequest request;
    EXPECT_TRUE(request.IsEmpty());
    request.converterValueCyclic = true;
    // Writing to a file is no reason to measure either, so both flags together still leave the
    // request empty.
    request.writeToFile = true;
    EXPECT_FALSE(request.AsksForMeasurement());
    EXPECT_TRUE(request.IsEmpty());
    request.cyclic = true;
    EXPECT_FALSE(request.IsEmpty());
    for (bool LoopMeasurementRequest::*field :
         {&LoopMeasurementRequest::concentration, &LoopMeasurementRequest::converterValue,
          &LoopMeasurementRequest::ambientTemperature, &LoopMeasurementRequest::heaterTemperature,
          &LoopMeasurementRequest::sensorResistance, &LoopMeasurementRequest::voltages,
          &LoopMeasurementRequest::heaterResistance, &LoopMeasurementRequest::pwmWidth,
          &LoopMeasurementRequest::ambientHumidity, &LoopMeasurementRequest::heaterTemperatures,
          &LoopMeasurementRequest::heaterResistances, &LoopMeasurementRequest::heaterPowers,
          &LoopMeasurementRequest::moduleData}) {
        // A fresh request for each flag shows that every one of them is enough alone, without the
        // cyclic mode.
        LoopMeasurementRequest asking;
        asking.*field = true;
        EXPECT_TRUE(asking.AsksForMeasurement());
        EXPECT_FALSE(asking.IsEmpty());
    }
}

}  // namespace
}  // namespace kavrim
