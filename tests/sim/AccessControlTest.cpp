// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "DetectorFixture.h"
#include "core/base/DefaultsFile.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/AccessControl.h"

namespace kavrim::sim {
namespace {

using namespace detector;
using test::DetectorFixture;
using Bytes = std::vector<std::uint8_t>;

// Checks which writes the simulated detector takes only after an unlock, and how it answers right,
// wrong and malformed access writes. WriteEveryItem tries the protected items and collects their
// result codes, and All builds the list expected when they all give the same code, so one
// comparison covers the whole set. Start has to come before the fixture's other requests, since it
// opens the link they use. The last tests look at where the password comes from: the state file,
// the environment or the defaults file.
class AccessControlTest : public DetectorFixture {
  protected:
    // Each protected item with content the detector accepts: what it holds now, or for the
    // write-only items a harmless value.
    struct ProtectedItem {
        const char* name;
        std::uint16_t address;
        std::uint16_t registers;
    };

    static constexpr ProtectedItem kItems[] = {
        {"clock", kClock, 2},
        {"verification date", kVerificationDate, 2},
        {"serial number", kSerialNumber, kSerialNumberRegisters},
        {"common block", kCommonBlock, kCommonBlockRegisters},
        {"communication block", kCommunicationBlock, kCommunicationBlockRegisters},
        {"LoRaWAN block", kLoRaWanBlock, kLoRaWanBlockRegisters},
        {"channel record 0", kChannelRecordBase, kChannelRecordRegisters},
        {"channel record 4", kChannelRecordBase + 4, kChannelRecordRegisters},
    };

    // 0 or the exception of a write of every protected item, in order.
    std::vector<std::uint8_t> WriteEveryItem() {
        std::vector<std::uint8_t> results;
        for (const ProtectedItem& item : kItems) {
            // Writes back what was just read, so a refusal can only come from the lock and not
            // from the content. The read works while the detector is locked.
            results.push_back(Write(item.address, ReadOk(item.address, item.registers)));
        }
        // The address register cannot be read, so it gets the address already in use, which keeps
        // `unit` right for the requests that follow.
        results.push_back(master->WriteSingle(unit, kModbusAddress, unit, false));
        // The third byte is the journal mask; at 0 it selects no journal, so an accepted command
        // empties nothing.
        results.push_back(Write(kCommand, {kCommandClearJournals, 0, 0, 0}));
        return results;
    }

    static std::vector<std::uint8_t> All(std::uint8_t result) {
        // Two more than the table, for the address and command writes that WriteEveryItem adds: 8
        // + 2 = 10 results.
        return std::vector<std::uint8_t>(std::size(kItems) + 2, result);
    }
};

TEST_F(AccessControlTest, ProtectedWritesNeedAnUnlockAndALockEndsIt) {
    Start();
    EXPECT_EQ(WriteEveryItem(), All(kExceptionIllegalFunction));
    ASSERT_EQ(Unlock(), 0);
    EXPECT_EQ(WriteEveryItem(), All(0));
    ASSERT_EQ(Lock(), 0);
    EXPECT_EQ(WriteEveryItem(), All(kExceptionIllegalFunction));
}

TEST_F(AccessControlTest, AWrongPasswordIsRefusedAndLeavesTheDetectorLocked) {
    Start();
    // Differs from the fixture's password only in the eighth character, the last one that counts.
    EXPECT_EQ(Unlock("pw-8chaX"), kExceptionIllegalValue);
    EXPECT_EQ(master->WritePair(unit, kClock, 1, false), kExceptionIllegalFunction);
    // Only the first eight characters count.
    ASSERT_EQ(Unlock("pw-8chars, and then anything"), 0);
    EXPECT_EQ(master->WritePair(unit, kVerificationDate, 1, false), 0);
    // A refused unlock locks again.
    EXPECT_EQ(Unlock("wrong"), kExceptionIllegalValue);
    EXPECT_EQ(master->WritePair(unit, kVerificationDate, 2, false), kExceptionIllegalFunction);
}

TEST_F(AccessControlTest, ALockSucceedsWhateverItCarries) {
    Start(R"({"unlocked": true})");
    // Shows that the state file really unlocked the detector, so the refusal further down is the
    // work of the lock.
    EXPECT_EQ(master->WritePair(unit, kVerificationDate, 1, false), 0);
    EXPECT_EQ(master->AccessWrite(unit, false, "nonsense", false), 0);
    EXPECT_EQ(master->WritePair(unit, kVerificationDate, 1, false), kExceptionIllegalFunction);
}

TEST_F(AccessControlTest, RefusesAccessWritesOfAnotherShape) {
    Start();
    // A zero byte, action 1 for unlock, then eight password characters: ten bytes, or five
    // registers. Each variant below spoils one thing only.
    Bytes unlock = {0, 1, 'p', 'w', '-', '8', 'c', 'h', 'a', 'r'};
    ASSERT_EQ(Write(kAccess, unlock), 0);
    Bytes badFirstByte = unlock;
    badFirstByte[0] = 1;
    Bytes badAction = unlock;
    badAction[1] = 2;
    EXPECT_EQ(Write(kAccess, badFirstByte), kExceptionIllegalValue);
    EXPECT_EQ(Write(kAccess, badAction), kExceptionIllegalValue);
    // Keeps the two leading bytes but only six password characters, so the write is one register
    // short.
    EXPECT_EQ(Write(kAccess, Bytes(unlock.begin(), unlock.begin() + 8)), kExceptionIllegalValue);
}

TEST_F(AccessControlTest, ReadsAndThePageSelectNeedNoUnlock) {
    Start();
    Bytes image;
    EXPECT_EQ(Read(kCommonBlock, kCommonBlockRegisters, image), 0);
    EXPECT_EQ(Write(kJournalPageSelect, {0, 0, 0, 0}), 0);
}

TEST_F(AccessControlTest, AFreshDetectorTakesTheToolsDefaultPassword) {
    const std::string toolDefault = Defaults().ReadString("Words", "MbWr", "");
    ASSERT_FALSE(toolDefault.empty()) << "the defaults file gives the device password";
    ::unsetenv(kDevicePasswordVariable);
    // A simulator of its own, because the fixture's Start would put kTestPassword into the state
    // and hide the default.
    SimThread fresh;
    const auto endpoints = fresh.Start(test::TestOptions());
    ASSERT_TRUE(endpoints.has_value());
    ModbusAsciiMaster link(test::FastPacing());
    ASSERT_TRUE(link.OpenTcp(test::kLoopback, endpoints->tcpPort));
    EXPECT_EQ(link.AccessWrite(1, true, toolDefault, false), 0);
}

TEST(DevicePasswordTest, TheStateFileBeatsTheEnvironmentWhichBeatsTheDefaultsFile) {
    const std::string toolDefault = Defaults().ReadString("Words", "MbWr", "");
    ::unsetenv(kDevicePasswordVariable);
    EXPECT_EQ(ResolveDevicePassword(std::nullopt), toolDefault);
    ::setenv(kDevicePasswordVariable, "from-env", 1);
    EXPECT_EQ(ResolveDevicePassword(std::nullopt), "from-env");
    // The variable is still set here, so the result shows that the state's password wins over it.
    EXPECT_EQ(ResolveDevicePassword(std::string("from-state")), "from-state");
    ::unsetenv(kDevicePasswordVariable);
}

}  // namespace
}  // namespace kavrim::sim
