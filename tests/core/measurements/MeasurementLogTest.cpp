// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/base/LocalTime.h"
#include "core/measurements/MeasurementLog.h"

namespace kavrim {
namespace {

constexpr std::time_t kWhen = 1718000000;

// A channel value or environment value that is NaN or infinite is no reading: its field stays
// empty, as for a value that was not read.
TEST(MeasurementLogTest, ValuesThatAreNoNumbersLeaveTheirFieldEmpty) {
    for (const float odd :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        SensorCalibrationLoopMeasurementsPoint point;
        point.SetFloat(kPointChannelBegin, odd);
        point.SetFloat(kPointChannelBegin + 1, 1.5f);
        point.SetFloat(kPointTemperature, odd);
        const std::string line = FormatMeasurementLogLine(kWhen, point);
        EXPECT_EQ(line.substr(0, LocalTimeText(kWhen).size() + 9),
                  LocalTimeText(kWhen) + ";;1.5000;")
            << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace kavrim
