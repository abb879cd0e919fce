// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/engine/MeasurementPolling.h"
#include "core/measurements/MeasurementLog.h"

namespace kavrim {
namespace {

// The battery voltage reaches the log through the point's float: a register value the float
// would round, or the absent pattern, leaves the field empty instead of a wrong number.
TEST(MeasurementPointTest, BatteryVoltageIsLoggedOnlyWhenTheFloatHoldsItExactly) {
    struct Case {
        std::uint32_t millivolts;
        const char* logged;  // the line's end: the voltage field and the battery temperature
    };
    for (const Case& c :
         {Case{3900, ";3900;2.5"}, Case{16777216, ";16777216;2.5"}, Case{16777217, ";;2.5"},
          Case{4294967294, ";;2.5"}, Case{4294967295, ";;2.5"}}) {
        DeviceState device;
        device.environmentValid = true;
        device.batteryVoltage = c.millivolts;
        device.batteryTemperature = 25;
        const SensorCalibrationLoopMeasurementsPoint point = BuildMeasurementPoint(device);
        const std::string line = FormatMeasurementLogLine(0, point);
        const std::string end = c.logged;
        ASSERT_GE(line.size(), end.size());
        EXPECT_EQ(line.substr(line.size() - end.size()), end) << c.millivolts << ": " << line;
    }
}

}  // namespace
}  // namespace kavrim
