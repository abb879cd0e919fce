// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "DetectorFixture.h"
#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorBlocks.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/ChannelRecords.h"
#include "sim/IdentityRegisters.h"

namespace kavrim::sim {
namespace {

using namespace detector;
using test::DetectorFixture;
using test::Word;
using Bytes = std::vector<std::uint8_t>;

// Checks the simulated detector's register map over the link: what can be read, what a detector
// holds by default, what a write changes and which shapes of write are refused. The tests start
// their own detector through the fixture and send requests with the master, so addresses, item
// sizes and byte order are checked as a client meets them. Tests that write to the detector unlock
// it first, so that the lock does not decide the result. Where time matters, they rely on the
// fixture's clock standing still.
class DetectorRegistersTest : public DetectorFixture {};

// One read request and the result expected for it: 0 for success, otherwise a Modbus exception
// code.
struct ReadCase {
    const char* name;
    std::uint16_t address;
    std::uint16_t registers;
    std::uint8_t result;
};

TEST_F(DetectorRegistersTest, AnswersEveryReadOfTheRegisterMapAndRefusesWhatIsNotThere) {
    Start();
    // Several refused rows lie just past an accepted one. Channels 0 to 4 are polled, so the
    // record of slot 5 is refused. The values take two registers a slot: 10 cover the five polled
    // channels, 16 cover all eight slots, and 18 would need a ninth. The values of unpolled slots
    // can thus be read although their records cannot.
    const ReadCase cases[] = {
        {"clock", kClock, 2, 0},
        {"channel record 0", kChannelRecordBase, kChannelRecordRegisters, 0},
        {"channel record 4", kChannelRecordBase + 4, kChannelRecordRegisters, 0},
        {"channel record of an unpolled slot", kChannelRecordBase + 5, kChannelRecordRegisters,
         kExceptionIllegalAddress},
        {"channel record past its end", kChannelRecordBase, 17, kExceptionIllegalAddress},
        {"channel status", kChannelStatus, kChannelStatusRegisters, 0},
        {"values of the five polled channels", kChannelValues, 10, 0},
        {"values of all eight slots", kChannelValues, 16, 0},
        {"values of nine slots", kChannelValues, 18, kExceptionIllegalAddress},
        {"environment", kEnvironment, kEnvironmentRegisters, 0},
        {"position", kPosition, kPositionRegisters, 0},
        {"common block", kCommonBlock, kCommonBlockRegisters, 0},
        {"communication block", kCommunicationBlock, kCommunicationBlockRegisters, 0},
        {"LoRaWAN block", kLoRaWanBlock, kLoRaWanBlockRegisters, 0},
        {"firmware version", kFirmwareVersion, 8, 0},
        {"verification date", kVerificationDate, 2, 0},
        {"module firmware version", kModuleFirmwareVersion, 8, 0},
        {"serial number", kSerialNumber, kSerialNumberRegisters, 0},
        {"DevEUI", kDevEui, kDevEuiRegisters, 0},
        {"command register", kCommand, kCommandRegisters, 0},
        {"journal index block", kJournalIndexes, kJournalIndexesRegisters, 0},
        {"the address register is write only", kModbusAddress, 1, kExceptionIllegalAddress},
        {"the access register is write only", kAccess, kAccessRegisters, kExceptionIllegalAddress},
    };
    for (const ReadCase& c : cases) {
        Bytes image;
        EXPECT_EQ(Read(c.address, c.registers, image), c.result) << c.name;
    }
}

// The state sets no identity or settings here, so most expectations are the simulator's own
// default constants and follow them when they change. The address, port, time zone and sensor mask
// are written out as literals and have to be changed here along with the defaults.
TEST_F(DetectorRegistersTest, AFreshDetectorHoldsPlausibleValues) {
    Start();
    std::uint32_t clock = 0;
    ASSERT_EQ(master->ReadPair(unit, kClock, clock, false), 0);
    // Exact equality works only because the fixture's time stands still; a running clock could
    // move on before the read.
    EXPECT_EQ(clock, test::kFixedTime);
    std::string text;
    ASSERT_EQ(master->ReadText(unit, kFirmwareVersion, text, false), 0);
    EXPECT_EQ(text, kDefaultFirmwareVersion);
    ASSERT_EQ(master->ReadText(unit, kModuleFirmwareVersion, text, false), 0);
    EXPECT_EQ(text, kDefaultModuleFirmware);
    const Bytes serial = ReadOk(kSerialNumber, kSerialNumberRegisters);
    EXPECT_EQ(std::string(serial.begin(), serial.end()), kDefaultSerialNumber);
    std::uint32_t date = 0;
    ASSERT_EQ(master->ReadPair(unit, kVerificationDate, date, false), 0);
    EXPECT_EQ(date, kDefaultVerificationDate);
    const Bytes eui = ReadOk(kDevEui, kDevEuiRegisters);
    EXPECT_NE(eui, Bytes(8, 0));

    CommonBlock common{};
    const Bytes commonImage = ReadOk(kCommonBlock, kCommonBlockRegisters);
    // The field getter for this block takes a CommonBlock, so the bytes are copied over. std::copy
    // does not check the target's size, so the image must not be longer than the block.
    std::copy(commonImage.begin(), commonImage.end(), common.begin());
    // Five low bits set, in step with the five polled channels that the loop below reads.
    EXPECT_EQ(GetCommonField(common, CommonField::kSensorsMask), 0b11111);
    EXPECT_EQ(GetCommonField(common, CommonField::kTimezone), 10800);
    const Bytes communication = ReadOk(kCommunicationBlock, kCommunicationBlockRegisters);
    EXPECT_EQ(GetTextField(communication, *FindBlockField(kCommunicationBlockFields, "DeviceIp")),
              "192.168.4.100");
    EXPECT_EQ(
        GetNumberField(communication, *FindBlockField(kCommunicationBlockFields, "DevicePort")),
        502u);
    EXPECT_GE(
        GetTextField(communication, *FindBlockField(kCommunicationBlockFields, "WiFiPass")).size(),
        8u);
    const Bytes lorawan = ReadOk(kLoRaWanBlock, kLoRaWanBlockRegisters);
    const std::uint32_t region =
        GetNumberField(lorawan, *FindBlockField(kLoRaWanBlockFields, "LoRaRegion"));
    EXPECT_LE(region, 9u);

    const ChannelSetups channels = DefaultChannels();
    // Stops at slot 4, because reading the record of an unpolled slot is refused. Each record must
    // match its default byte for byte, over the length that was read.
    for (std::uint16_t slot = 0; slot < 5; ++slot) {
        const Bytes record = ReadOk(kChannelRecordBase + slot, kChannelRecordRegisters);
        EXPECT_TRUE(std::equal(record.begin(), record.end(), channels[slot].record.begin()))
            << "slot " << slot;
    }
    const Bytes indexes = ReadOk(kJournalIndexes, kJournalIndexesRegisters);
    const JournalSetup events = kDefaultEventJournal;
    const JournalSetup measurements = kDefaultMeJournal;
    // Pins the order of the six words as well as their values: oldest, write and capacity of the
    // event journal, then of the measurement journal.
    EXPECT_EQ((std::vector<std::uint32_t>{Word(indexes, 0), Word(indexes, 1), Word(indexes, 2),
                                          Word(indexes, 3), Word(indexes, 4), Word(indexes, 5)}),
              (std::vector<std::uint32_t>{events.oldest, events.write, events.capacity,
                                          measurements.oldest, measurements.write,
                                          measurements.capacity}));
    // No command has run yet, so the code, the mask and the execution flag are all zero.
    EXPECT_EQ(ReadOk(kCommand, kCommandRegisters), Bytes(4, 0));
}

TEST_F(DetectorRegistersTest, TheClockRunsFromWhatWasWrittenToIt) {
    Start();
    ASSERT_EQ(Unlock(), 0);
    ASSERT_EQ(master->WritePair(unit, kClock, 1'600'000'000, false), 0);
    // Advance counts in milliseconds while the register holds seconds: 5000 moves 1,600,000,000 to
    // 1,600,000,005. Time does not pass by itself here, so the result does not depend on how long
    // the requests take.
    WithDetector([](SimDetector& d) { d.Model().Time().Advance(5000); });
    std::uint32_t clock = 0;
    ASSERT_EQ(master->ReadPair(unit, kClock, clock, false), 0);
    EXPECT_EQ(clock, 1'600'000'005u);
}

TEST_F(DetectorRegistersTest, ProtectedWritesReadBack) {
    Start();
    ASSERT_EQ(Unlock(), 0);

    ASSERT_EQ(master->WritePair(unit, kVerificationDate, 1'700'006'400, false), 0);
    std::uint32_t date = 0;
    ASSERT_EQ(master->ReadPair(unit, kVerificationDate, date, false), 0);
    EXPECT_EQ(date, 1'700'006'400u);

    // Eight characters fill the item exactly, so the write is a whole one and needs no padding.
    const Bytes serial = {'1', '2', '3', '4', '5', '6', '7', '8'};
    ASSERT_EQ(Write(kSerialNumber, serial), 0);
    EXPECT_EQ(ReadOk(kSerialNumber, kSerialNumberRegisters), serial);

    // One field is changed in an image that was read first, because the block can only be written
    // whole. Comparing the complete image afterwards shows that the new field was stored and that
    // its neighbours kept their values. The LoRaWAN block and the channel record below go the same
    // way.
    Bytes communication = ReadOk(kCommunicationBlock, kCommunicationBlockRegisters);
    SetTextField(communication, *FindBlockField(kCommunicationBlockFields, "WiFiSsid"), "shop");
    ASSERT_EQ(Write(kCommunicationBlock, communication), 0);
    EXPECT_EQ(ReadOk(kCommunicationBlock, kCommunicationBlockRegisters), communication);

    Bytes lorawan = ReadOk(kLoRaWanBlock, kLoRaWanBlockRegisters);
    SetNumberField(lorawan, *FindBlockField(kLoRaWanBlockFields, "LoRaRegion"), 5);
    ASSERT_EQ(Write(kLoRaWanBlock, lorawan), 0);
    EXPECT_EQ(ReadOk(kLoRaWanBlock, kLoRaWanBlockRegisters), lorawan);

    Bytes record = ReadOk(kChannelRecordBase + 2, kChannelRecordRegisters);
    layout::StoreField(record, layout::channel_record::kDisplayUnit, 3);  // ppm
    ASSERT_EQ(Write(kChannelRecordBase + 2, record), 0);
    EXPECT_EQ(ReadOk(kChannelRecordBase + 2, kChannelRecordRegisters), record);
}

// A write of zeros with the given size, and the exception expected for it.
struct PartialWriteCase {
    const char* name;
    std::uint16_t address;
    std::uint16_t registers;
    std::uint8_t result;
};

TEST_F(DetectorRegistersTest, TakesWritesOfWholeItemsOnly) {
    Start();
    ASSERT_EQ(Unlock(), 0);
    // The two exceptions tell different mistakes apart. A write that starts at a writable item but
    // is shorter than it gets an illegal value: one register of the clock's two. A write that
    // starts inside an item, runs past its end or aims at something read-only gets an illegal
    // address, as three registers at the clock do.
    const PartialWriteCase cases[] = {
        {"half the clock", kClock, 1, kExceptionIllegalValue},
        {"into the clock", kClock + 1, 1, kExceptionIllegalAddress},
        {"past the clock", kClock, 3, kExceptionIllegalAddress},
        {"part of the common block", kCommonBlock, 10, kExceptionIllegalValue},
        {"part of a channel record", kChannelRecordBase, 4, kExceptionIllegalValue},
        {"a read-only text", kFirmwareVersion, 8, kExceptionIllegalAddress},
        {"the DevEUI", kDevEui, kDevEuiRegisters, kExceptionIllegalAddress},
        {"the journal index block", kJournalIndexes, 2, kExceptionIllegalAddress},
        {"half the page select", kJournalPageSelect, 1, kExceptionIllegalValue},
    };
    for (const PartialWriteCase& c : cases) {
        // Two zero bytes for each register.
        const Bytes image(2u * c.registers, 0);
        EXPECT_EQ(Write(c.address, image), c.result) << c.name;
    }
    // Nothing of it was taken.
    std::uint32_t clock = 0;
    // Three of the rows sent zeros to the clock, so a clock still at kFixedTime shows that not
    // even a part of them was stored.
    ASSERT_EQ(master->ReadPair(unit, kClock, clock, false), 0);
    EXPECT_EQ(clock, test::kFixedTime);
}

TEST_F(DetectorRegistersTest, AStateFileSetsTheIdentityAndAnAbsentDevEui) {
    Start(R"({"serial_number": "SIM-0007", "firmware_version": "KT-7 9.99.9",
              "verification_date": 1700006400, "dev_eui": "0000000000000000",
              "clock_offset": -3600})");
    // The text has exactly eight characters, so it comes back without padding and the whole image
    // can be compared.
    const Bytes serial = ReadOk(kSerialNumber, kSerialNumberRegisters);
    EXPECT_EQ(std::string(serial.begin(), serial.end()), "SIM-0007");
    std::string text;
    ASSERT_EQ(master->ReadText(unit, kFirmwareVersion, text, false), 0);
    EXPECT_EQ(text, "KT-7 9.99.9");
    EXPECT_EQ(ReadOk(kDevEui, kDevEuiRegisters), Bytes(8, 0));
    std::uint32_t clock = 0;
    ASSERT_EQ(master->ReadPair(unit, kClock, clock, false), 0);
    // Start adds the fixed time that this state leaves out, and the offset in seconds is applied
    // to it: 1718000000 - 3600 = 1717996400.
    EXPECT_EQ(clock, test::kFixedTime - 3600);
}

}  // namespace
}  // namespace kavrim::sim
