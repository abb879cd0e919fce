// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "DetectorFixture.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"

namespace kavrim::sim {
namespace {

using namespace detector;
using test::DetectorFixture;

class ModbusAddressTest : public DetectorFixture {
  protected:
    std::string Identify() {
        std::string value;
        EXPECT_TRUE(master->QueryText("@IRID", "@IAID", value, false));
        return value;
    }
};

TEST_F(ModbusAddressTest, AWrittenAddressTakesOverAfterTheAnswer) {
    Start();
    ASSERT_EQ(Unlock(), 0);
    // The answer still comes from address 1: the master checks it came from the unit it asked.
    ASSERT_EQ(master->WriteSingle(1, kModbusAddress, 17, false), 0);
    EXPECT_EQ(Identify(), "17");
    std::string text;
    EXPECT_EQ(master->ReadText(1, kFirmwareVersion, text, false), modbus::kResultNoAnswer);
    EXPECT_EQ(master->ReadText(17, kFirmwareVersion, text, false), 0);
    // Still unlocked: the detector is the same, only its address changed.
    EXPECT_EQ(master->WriteSingle(17, kModbusAddress, 1, false), 0);
    EXPECT_EQ(Identify(), "1");
}

TEST_F(ModbusAddressTest, RefusesAddressesOutside1To247AndWhileLocked) {
    Start();
    EXPECT_EQ(master->WriteSingle(1, kModbusAddress, 17, false), kExceptionIllegalFunction);
    ASSERT_EQ(Unlock(), 0);
    EXPECT_EQ(master->WriteSingle(1, kModbusAddress, 0, false), kExceptionIllegalValue);
    EXPECT_EQ(master->WriteSingle(1, kModbusAddress, 248, false), kExceptionIllegalValue);
    EXPECT_EQ(Identify(), "1");
}

TEST_F(ModbusAddressTest, ADetectorAtAddress17AnswersOverTcp) {
    Start(R"({"modbus_address": 17})");
    EXPECT_EQ(Identify(), "17");
    std::string text;
    EXPECT_EQ(master->ReadText(17, kFirmwareVersion, text, false), 0);
    EXPECT_EQ(text, "KT-7 1.04.2");

    SimOptions options = test::TestOptions();
    options.modbusAddress = 23;  // the command line beats the state file
    Start(R"({"modbus_address": 17})", options);
    EXPECT_EQ(Identify(), "23");
}

}  // namespace
}  // namespace kavrim::sim
