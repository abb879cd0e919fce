// SPDX-License-Identifier: GPL-3.0-or-later
// What the sensor modules do: calibration that calibrates, a heater that follows its commands,
// error answers, the internal log and the factory settings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SensorModuleSupport.h"
#include "core/base/NumberText.h"

namespace kavrim::sim::test {
namespace {

// Only the number at the start counts, so a log record such as "12;7" gives 12.
double Number(const std::string& text) {
    return LeadingDouble(text);
}

TEST_F(SensorModuleTest, CalibrationPointsChangeTheConcentration) {
    Start("");
    Select(1);  // CO, an electrochemical sensor
    const double signal = Number(Value("DV"));
    // The command sets the concentration of point 1 to 5 and takes the present signal as that
    // point's V1.
    EXPECT_EQ(Protected("@CSC1", "5"), "@RAC1 5");
    EXPECT_NEAR(Number(Value("V1")), signal, 0.5);
    EXPECT_NEAR(Number(Value("DT")), 5, 0.05);  // the present gas now reads as point 1

    // Point 2 at the same signal leaves no slope: a division by zero, fault bit 12.
    EXPECT_EQ(Protected("@CSC2", "50"), "@RAC2 50");
    EXPECT_EQ(Send("@RRDT"), "@ERDT 63,0001000000000000");
    EXPECT_EQ(Value("DV"), FormatFixed(signal, 0));  // the raw signal is the sensor's own

    // Writing point 2's signal back gives a slope again.
    EXPECT_EQ(Protected("@WCV2", FormatFixed(signal + 1000, 0)),
              "@RAV2 " + FormatFixed(signal + 1000, 0));
    EXPECT_NEAR(Number(Value("DT")), 5, 0.05);
}

TEST_F(SensorModuleTest, ConcentrationFollowsTheGasThroughTheFactoryCalibration) {
    Start(R"("channels": [{"channel": 3, "module": {"type": "Oksik"}}])");
    Select(3);  // oxygen: near 20.9 %
    EXPECT_NEAR(Number(Value("DT")), 20.9, 1.5);
    const std::string earlier = Value("DT");
    // Ten minutes in milliseconds, enough for the gas to drift by at least one digit of the
    // answer.
    Advance(600'000);
    EXPECT_NE(Value("DT"), earlier);
}

TEST_F(SensorModuleTest, HeaterFollowsItsSwitchAndSetPoint) {
    Start(R"("channels": [{"channel": 1, "module": {"type": "Semi"}}])");
    Select(1);
    EXPECT_EQ(Value("WH"), "2");
    EXPECT_EQ(Value("TH"), "400.0");
    EXPECT_EQ(Protected("@WCWH", "0"), "@RAWH 0");
    // The power drops at once, without time passing, while the temperature needs simulated time to
    // follow.
    EXPECT_EQ(Value("PW"), "0");
    // After half a second the layer must have begun to cool; the bound of 30 is only expected
    // after another 20 seconds.
    Advance(500);
    const double cooling = Number(Value("TH"));
    EXPECT_LT(cooling, 400);
    Advance(20'000);
    EXPECT_LT(Number(Value("TH")), 30);  // at the air's temperature
    // Taken while cold, for comparison with the resistance at 300 degrees at the end.
    const double coldResistance = Number(Value("RP"));

    EXPECT_EQ(Protected("@WCWH", "2"), "@RAWH 2");
    EXPECT_EQ(Protected("@WCTG", "300"), "@RATG 300");
    Advance(20'000);
    EXPECT_EQ(Value("TH"), "300.0");
    EXPECT_GT(Number(Value("PW")), 0);
    EXPECT_LT(Number(Value("RP")), coldResistance);  // a warm layer conducts
}

TEST_F(SensorModuleTest, PowerModeHeatersAnswerTwoValues) {
    Start(R"("channels": [{"channel": 1, "module": {"type": "TcatPWR"}}])");
    Select(1);
    EXPECT_EQ(Value("TH"), "450.0,447.0");
    EXPECT_EQ(Value("R0"), "3.00,3.10");
    const std::string powers = Value("DW");
    // Two commas mean three powers, although temperature and resistance have two values each.
    ASSERT_EQ(std::count(powers.begin(), powers.end(), ','), 2);
    EXPECT_EQ(Protected("@WCWH", "0"), "@RAWH 0");
    EXPECT_EQ(Value("DW"), "0.00,0.00,0.00");
    // A temperature calibration answers four values and keeps the two at 20 degrees.
    Advance(30'000);
    const TextAnswer answer = Protected("@CSR0", "20");
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::count(answer->begin(), answer->end(), ','), 3);
    // The inner rfind locates the last comma and the outer one the comma before it, so the
    // substring is the last two values: "@RAR0 1,2,3,4" gives "3,4".
    EXPECT_EQ(answer->substr(answer->rfind(',', answer->rfind(',') - 1) + 1), Value("R0"));
}

TEST_F(SensorModuleTest, ChosenFaultsGiveErrorAnswers) {
    // A fault can be given as a number or as a string of bits: 5 is binary 101, and the string
    // sets bit 18. Bits beyond the sixteenth widen the answer from 16 to 32 digits.
    Start(R"("channels": [{"channel": 1, "module": {"type": "Semi",
                           "faults": {"TH": 5, "SH": "1000000000000000000"}}}])");
    Select(1);
    EXPECT_EQ(Send("@RRTH"), "@ERTH 63,0000000000000101");
    EXPECT_EQ(Send("@RRSH"), "@ERSH 63,00000000000001000000000000000000");
    EXPECT_TRUE(Send("@RRRP")->starts_with("@RARP "));
    // Faults belong to single parameters and can change while the module runs; a mask of 0 clears
    // them and the normal answer returns.
    detector_.Model().Modules().ModuleOf(1)->SetFault(SensorParameter::TH, 0);
    EXPECT_TRUE(Send("@RRTH")->starts_with("@RATH "));
    detector_.Model().Modules().ModuleOf(1)->SetFault(SensorParameter::RP, 1u << 6);
    EXPECT_EQ(Send("@RRRP"), "@ERRP 63,0000000001000000");
}

TEST_F(SensorModuleTest, InternalLogEndsWithTheEndLineAndStartsOver) {
    Start(R"("channels": [{"channel": 1, "module": {"type": "Semi", "intlog_records": 2}}])");
    Select(1);
    // With a wrong password the module stays silent instead of sending an error, and the log does
    // not move on: the next request still gets the header.
    EXPECT_EQ(Send("@WCL1 wrong,1"), std::nullopt);
    EXPECT_EQ(Protected("@WCL1", "1"), "LOG;3;0;5");  // the header: quantities 3 and 5
    const TextAnswer record = Protected("@WCL1", "1");
    ASSERT_TRUE(record);
    // One semicolon means two values, one for each quantity named in the header; the 0 between
    // them adds no column.
    EXPECT_EQ(std::count(record->begin(), record->end(), ';'), 1);
    // The second of the two records. The request after it gets the end line, and the one after
    // that begins again with the header.
    EXPECT_TRUE(Protected("@WCL1", "1"));
    EXPECT_EQ(Protected("@WCL1", "1"), "@RAL1 END");
    EXPECT_EQ(Protected("@WCL1", "1"), "LOG;3;0;5");
}

TEST_F(SensorModuleTest, NewHeatingTemperatureStartsANewLog) {
    Start(R"("channels": [{"channel": 1, "module": {"type": "Semi", "intlog_records": 3}}])");
    Select(1);
    // Selects quantity 4 alone, so the header reads LOG;4;0;0 and each record starts with that
    // quantity.
    EXPECT_EQ(Protected("@WCLP", "4,0,0,0"), "@RALP 4,0,0,0");
    EXPECT_EQ(Protected("@WCTG", "350"), "@RATG 350");
    EXPECT_EQ(Protected("@WCL1", "1"), "LOG;4;0;0");
    // Just after the new set point the heater drives at full width, then less.
    const double first = Number(*Protected("@WCL1", "1"));
    EXPECT_GT(first, 0);
}

TEST_F(SensorModuleTest, LogLinesFromTheStateAreHandedOutAsTheyAre) {
    // The lines are deliberately uneven, with an empty field and different numbers of fields, to
    // show that they are not parsed. The end line is added by the module.
    Start(R"("channels": [{"channel": 1, "module": {"type": "TcatPWR",
                           "intlog_lines": ["header", "a;;c", "1;2;3;4"]}}])");
    Select(1);
    EXPECT_EQ(Protected("@WCLS", "0,1"), "@RALS 0,1");
    EXPECT_EQ(Protected("@WCL1", "1"), "header");
    EXPECT_EQ(Protected("@WCL1", "1"), "a;;c");
    EXPECT_EQ(Protected("@WCL1", "1"), "1;2;3;4");
    EXPECT_EQ(Protected("@WCL1", "1"), "@RAL1 END");
}

TEST_F(SensorModuleTest, FactorySettingsAreSavedAndRestored) {
    // Values from the state count as factory settings: the first restore below brings AV back to
    // 0. Numbers and strings are both accepted.
    Start(R"("channels": [{"channel": 1, "module": {"values": {"AV": 0, "C2": "80"}}}])");
    Select(1);
    EXPECT_EQ(Value("AV"), "0");
    EXPECT_EQ(Value("C2"), "80");
    EXPECT_EQ(Protected("@WCAV", "1"), "@RAAV 1");
    EXPECT_EQ(Send("@WMMC maker-pw,1"), "@RAMC 1");  // back to how it left the factory
    EXPECT_EQ(Value("AV"), "0");
    EXPECT_EQ(Protected("@WCAV", "1"), "@RAAV 1");
    // Saving while AV is 1 replaces the factory copy, so the second restore gives 1 and no longer
    // the 0 from the state.
    EXPECT_EQ(Protected("@CSMC", "1"), "@RAMC 1");  // saved as the new factory settings
    EXPECT_EQ(Protected("@WCAV", "0"), "@RAAV 0");
    EXPECT_EQ(Send("@WMMC maker-pw,1"), "@RAMC 1");
    EXPECT_EQ(Value("AV"), "1");
}

TEST_F(SensorModuleTest, BridgeBalancingMovesTheZero) {
    Start(R"("channels": [{"channel": 4, "module": {"type": "TcatBrdg"}}])");
    Select(4);
    const double before = Number(Value("DV"));
    const TextAnswer balanced = Protected("@CSBB", "1");
    ASSERT_TRUE(balanced);
    // The first six characters are the answer's name and a space, "@RABB ", and the offset
    // follows.
    const double offset = Number(balanced->substr(6));
    EXPECT_LT(offset, 0);
    // The balance adds its offset to the raw signal; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(Number(Value("DV")), before + offset, 1);
}

TEST_F(SensorModuleTest, ModuleDataNamesItsOneMeasuringChannel) {
    Start(R"("channels": [{"channel": 1, "module": {"serial": "SN-17"}}])");
    Select(1);
    const TextAnswer answer = Send("@MRDF");
    ASSERT_TRUE(answer);
    // The concentration must be the same text that DT gives, so both answers have to describe the
    // same reading.
    EXPECT_TRUE(answer->starts_with("@MADF 1,SN-17," + Value("DT") + ",NS,ND"));
}

TEST_F(SensorModuleTest, GarbageModuleAnswersNothingTheToolCanUse) {
    Start(R"("channels": [{"channel": 1, "module": {"garbage": true}}])");
    Select(1);
    const TextAnswer answer = Send("@RRKS");
    // The module does answer; what makes it garbage is that the expected name is missing at the
    // start.
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->starts_with("@RAKS"));
}

}  // namespace
}  // namespace kavrim::sim::test
