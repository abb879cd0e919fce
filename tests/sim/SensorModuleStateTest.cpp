// SPDX-License-Identifier: GPL-3.0-or-later
// The state file's sensor module keys and their problems.

#include <gtest/gtest.h>

#include <string>

#include "sim/StateFile.h"

namespace kavrim::sim {
namespace {

// Wraps the text of one module object in a state with a single channel entry and returns the
// problem found, or nullopt if there is none. The entry is for channel 2, yet messages say
// channels[0], because they count places in the array.
std::optional<std::string> Problem(const std::string& module) {
    DetectorSetup setup;
    return ReadState(R"({"channels": [{"channel": 2, "module": )" + module + "}]}", setup);
}

TEST(SensorModuleStateTest, ReadsEveryKey) {
    DetectorSetup setup;
    // The key _note is accepted although an unknown key such as colour is a problem in the next
    // test.
    ASSERT_EQ(ReadState(R"({"calibration_password": "c", "manufacturer_password": "m",
        "channels": [{"channel": 2, "module": {"type": "Semi", "present": true,
        "serial": "S1", "values": {"PI": "1,2,3", "C2": 25}, "faults": {"DT": "101", "DW": 4},
        "intlog_records": 3, "intlog_lines": ["h", "1;2"], "garbage": false,
        "answer_delay_ms": 250, "_note": "comment"}}]})",
                        setup),
              std::nullopt);
    EXPECT_EQ(setup.calibrationPassword, "c");
    EXPECT_EQ(setup.manufacturerPassword, "m");
    // Channel numbers start at 1 and the array at 0, so channel 2 is element 1.
    const ModuleSetup& module = setup.channels[1].module;
    EXPECT_EQ(module.typeText, "Semi");
    EXPECT_EQ(module.serial, "S1");
    EXPECT_EQ(module.values.at(SensorParameter::PI), "1,2,3");
    // The number 25 in the state is kept as text, the form in which values are held.
    EXPECT_EQ(module.values.at(SensorParameter::C2), "25");
    // A fault given as text is read as binary digits, so "101" is 4 + 1 = 5, while the plain
    // number 4 below is taken as it is.
    EXPECT_EQ(module.faults.at(SensorParameter::DT), 5u);
    EXPECT_EQ(module.faults.at(SensorParameter::DW), 4u);
    EXPECT_EQ(module.intlogRecords, 3u);
    EXPECT_EQ(module.intlogLines, (std::vector<std::string>{"h", "1;2"}));
    EXPECT_EQ(module.answerDelayMs, 250u);
}

TEST(SensorModuleStateTest, NamesTheFirstProblem) {
    EXPECT_EQ(Problem(R"({"colour": 1})"), "channels[0]: 'module' unknown key 'colour'");
    EXPECT_EQ(Problem(R"({"values": {"QQ": 1}})"),
              "channels[0]: 'module' values: 'QQ' is no parameter code");
    // QQ above is no code at all. DT is a real one, but its value comes from measuring, so it gets
    // its own message.
    EXPECT_EQ(Problem(R"({"values": {"DT": 1}})"),
              "channels[0]: 'module' values: 'DT' is measured, not set");
    EXPECT_EQ(Problem(R"({"faults": {"AV": 1}})"),
              "channels[0]: 'module' faults: 'AV' has no error answer (DT, ST, TH, RP, RH, "
              "SH, DW have)");
    // The digit 2 is not binary, so the text is refused instead of being read as twelve.
    EXPECT_EQ(Problem(R"({"faults": {"DT": "12"}})"),
              "channels[0]: 'module' faults: DT: must be 1..32 binary digits or a number");
    // In the raw string \n is still two characters. The JSON parser turns it into a line end,
    // which is what the check must catch.
    EXPECT_EQ(Problem(R"({"intlog_lines": ["a\nb"]})"),
              "channels[0]: 'module' intlog_lines: lines must not hold line ends");
    // One above the highest delay allowed.
    EXPECT_EQ(Problem(R"({"answer_delay_ms": 60001})"),
              "channels[0]: 'module' answer_delay_ms: must be a whole number 0..60000");
    EXPECT_EQ(Problem(R"("Semi")"), "channels[0]: 'module' must be an object");
}

}  // namespace
}  // namespace kavrim::sim
