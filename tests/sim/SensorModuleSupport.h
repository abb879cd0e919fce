// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sim/SimDetector.h"
#include "sim/StateFile.h"

namespace kavrim::sim::test {

// The passwords the module tests give their detectors.
inline constexpr const char* kCalibrationPassword = "cal-pw";
inline constexpr const char* kManufacturerPassword = "maker-pw";

// A detector in-process whose time stands still, built from a state text that gets the test
// passwords added; the lines go straight to its text commands.
class SensorModuleTest : public ::testing::Test {
  protected:
    void Start(const std::string& stateBody) {
        const std::string state = R"({"fixed_time": 1718000000, "calibration_password": ")" +
                                  std::string(kCalibrationPassword) +
                                  R"(", "manufacturer_password": ")" + kManufacturerPassword +
                                  "\"" + (stateBody.empty() ? "" : ", " + stateBody) + "}";
        const std::optional<std::string> problem = LoadState(state, detector_);
        ASSERT_FALSE(problem.has_value()) << *problem;
    }

    // Pass-through on and the module of `channel` addressed.
    void Select(int channel) {
        ASSERT_TRUE(Send("@IWSW 1").has_value());
        ASSERT_TRUE(
            Send("@MWSW " + std::string(kCalibrationPassword) + "," + std::to_string(channel))
                .has_value());
    }

    TextAnswer Send(const std::string& line) { return detector_.TextCommands().Answer(line); }
    // A protected command with the calibration password: "@WCAV" + "1" sends "@WCAV cal-pw,1".
    TextAnswer Protected(const std::string& command, const std::string& values) {
        return Send(command + " " + kCalibrationPassword + "," + values);
    }
    // The value of a read's answer ("@RADT 1.5" gives "1.5"); "" without an answer.
    std::string Value(const std::string& code) {
        const TextAnswer answer = Send("@RR" + code);
        return answer && answer->size() > 6 ? answer->substr(6) : "";
    }
    void Advance(std::int64_t ms) { detector_.Model().Time().Advance(ms); }

    SimDetector detector_;
};

}  // namespace kavrim::sim::test
