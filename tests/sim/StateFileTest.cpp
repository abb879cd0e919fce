// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string_view>

#include "SimTestSupport.h"
#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/IdentityRegisters.h"
#include "sim/RegisterCoding.h"
#include "sim/StateFile.h"

namespace kavrim::sim {
namespace {

using Registers = std::vector<std::uint16_t>;

// A failed read marks the running test as failed but does not stop it, because a helper that
// returns a value cannot use ASSERT. The caller's comparison then runs on whatever `out` holds, so
// look at the first failure, which gives the address in hex.
Registers ReadBack(SimDetector& detector, std::uint16_t address, std::uint16_t count) {
    Registers out;
    EXPECT_EQ(detector.Bank().Read(address, count, out), 0) << std::hex << address;
    return out;
}

TEST(StateFileTest, LoadsTheAddressAndEveryKindOfRegisterContent) {
    SimDetector detector;
    // LoadState answers nullopt on success and a description of the problem otherwise. The entries
    // give the address as a hex text, a plain number and a decimal text, so all three spellings
    // are covered, and keys that start with an underscore have to pass as notes.
    const auto problem = LoadState(R"({
        "_comment": "a detector at unit 7",
        "modbus_address": 7,
        "input_registers": [
            {"address": "0x3116", "text": "FW 9.9", "registers": 8},
            {"address": 2048, "u32": 123456789},
            {"address": "0x3118", "u32": [1, 2], "writable": true},
            {"address": 8199, "u16": [1, 65535]},
            {"address": "4096", "hex": "0102 0304 05", "_note": "odd length pads"}
        ]
    })",
                                   detector);
    // The message is only evaluated when the assertion fails, which is just when `problem` holds a
    // value, so dereferencing it here is correct.
    ASSERT_EQ(problem, std::nullopt) << *problem;
    EXPECT_EQ(detector.Settings().modbusAddress, 7);
    EXPECT_EQ(ReadBack(detector, 0x3116, 8), RegistersFromText("FW 9.9", 8));
    // A 32-bit value takes two registers, low word first: 123456789 is 0x075BCD15, so 0xCD15 comes
    // before 0x075B.
    EXPECT_EQ(ReadBack(detector, 2048, 2), (Registers{0xCD15, 0x075B}));  // replaces the clock
    // Each element of a u32 list takes its own pair of registers in the same word order, so [1, 2]
    // fills four.
    EXPECT_EQ(ReadBack(detector, 0x3118, 4), (Registers{1, 0, 2, 0}));
    EXPECT_EQ(ReadBack(detector, 8199, 2), (Registers{1, 65535}));
    // Spaces between the hex digits do not count. The five bytes fill two registers and the high
    // half of a third, whose low half becomes zero, hence 0x0500.
    EXPECT_EQ(ReadBack(detector, 4096, 3), (Registers{0x0102, 0x0304, 0x0500}));
    // These two writes differ in the "writable" mark: the entry at 0x3118 has it and accepts the
    // value with result 0, while the one at 8199 leaves it out and must answer with a nonzero
    // result.
    EXPECT_EQ(detector.Bank().Write(0x3118, Registers{5}), 0);
    EXPECT_NE(detector.Bank().Write(8199, Registers{5}), 0);
    // What the file does not name keeps its default.
    EXPECT_EQ(ReadBack(detector, kavrim::detector::kSerialNumber, 4),
              RegistersFromText(kDefaultSerialNumber, 4));
}

TEST(StateFileTest, SetsEveryPartOfTheDetectorModel) {
    // ReadState only fills the setup and touches no detector. The test therefore has two halves:
    // first the parsed values in the setup, then a detector built from that setup, which shows
    // that the values reach the model.
    DetectorSetup setup;
    const auto problem = ReadState(R"({
        "seed": 7, "device_password": "secret99", "unlocked": true, "fixed_time": 1718000000,
        "clock_offset": -60, "serial_number": "ABC", "module_firmware_version": "KM-9",
        "dev_eui": "0102030405060708",
        "common": {"SensorsMask": 7, "Timezone": -12600},
        "communication": {"WiFiSsid": "plant", "DevicePort": 5020},
        "lorawan": {"LoRaDevAddr": "0x26011234", "LoRaJoinEUI": "2B5E807F99BC1A39"},
        "channels": [{"channel": 2, "substance": 14, "range": 2, "enabled": false},
                     {"channel": 3, "upper_threshold_1": null, "faulty": true,
                      "_why": "a sensor that broke"}],
        "environment": {"battery_state": 3, "battery_voltage": 3100},
        "position": {"latitude": 60.5, "glonass": true},
        "event_journal": {"capacity": 1010, "oldest": 1000, "write": 5},
        "measurement_journal": {"capacity": 500, "records": 40, "write": 20},
        "clear_duration_ms": 50
    })",
                                   setup);
    ASSERT_EQ(problem, std::nullopt) << *problem;
    EXPECT_EQ(setup.seed, 7u);
    EXPECT_EQ(setup.devicePassword, "secret99");
    EXPECT_TRUE(setup.unlocked);
    // The file gives seconds and the setup keeps milliseconds, so 1718000000 is multiplied by
    // 1000.
    EXPECT_EQ(setup.fixedTimeMs, 1'718'000'000'000);
    EXPECT_EQ(setup.clockOffsetSeconds, -60);
    EXPECT_EQ(setup.identity.serialNumber, "ABC");
    EXPECT_EQ(setup.identity.moduleFirmwareVersion, "KM-9");
    // The 16 hex digits become eight bytes in the order they are written, with "01" first.
    EXPECT_EQ(setup.identity.devEui, (DevEui{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(setup.clearDurationMs, 50u);
    EXPECT_EQ(setup.eventJournal.capacity, 1010u);
    EXPECT_EQ(setup.eventJournal.oldest, 1000u);
    EXPECT_EQ(setup.eventJournal.write, 5u);
    EXPECT_EQ(setup.meJournal.capacity, 500u);
    EXPECT_EQ(setup.meJournal.oldest, 480u);  // 40 records ending before 20, wrapped
    EXPECT_EQ(setup.meJournal.write, 20u);

    // The detector has to be built after the setup is complete, since the checks below look for
    // the file's values in its model.
    SimDetector detector(setup);
    DetectorModel& model = detector.Model();
    EXPECT_EQ(model.Blocks().SensorsMask(), 7u);
    EXPECT_EQ(model.Blocks().Get(CommonField::kTimezone), -12600);
    const CommunicationBlock& communication = model.Blocks().Communication();
    // The field is looked up by its JSON name and dereferenced unchecked, so the name must stay in
    // the block's field table. The same holds for the LoRaWAN lookup below.
    EXPECT_EQ(GetTextField(communication, *FindBlockField(kCommunicationBlockFields, "WiFiSsid")),
              "plant");
    const LoRaWanBlock& lorawan = model.Blocks().LoRaWan();
    EXPECT_EQ(GetNumberField(lorawan, *FindBlockField(kLoRaWanBlockFields, "LoRaDevAddr")),
              0x26011234u);
    // The text of LoRaJoinEUI begins with 2B, and that byte is expected at offset 16 of the block.
    // Moving the field within the block layout means changing this index too.
    EXPECT_EQ(lorawan[16], 0x2B);
    // Channel numbers in the file start at 1 and the array starts at 0, so "channel": 2 is
    // channels[1] and "channel": 3 is channels[2].
    const ChannelSetups& channels = model.Channels().Channels();
    EXPECT_EQ(layout::LoadField(channels[1].record, layout::channel_record::kSubstance), 14);
    // The file names no upper limit for this channel. The 3200 has to come with the choice of
    // substance 14 and range 2, so a change to that substance's ranges shows up here.
    EXPECT_EQ(layout::LoadFloatField(channels[1].record, layout::channel_record::kUpperLimit),
              3200.0f);
    EXPECT_EQ(layout::LoadField(channels[1].record, layout::channel_record::kPollingEnabled), 0);
    // A null in the file means that the threshold is not set, which the record gives back as an
    // empty optional and not as zero.
    EXPECT_FALSE(
        layout::LoadFloatField(channels[2].record, layout::channel_record::kUpperThreshold1)
            .has_value());
    EXPECT_TRUE(channels[2].faulty);
    EXPECT_TRUE(model.Access().IsUnlocked());
    // The offset is added to the fixed time, and being negative it sets the clock back: 1718000000
    // - 60 = 1717999940. With a fixed time the result does not depend on when the test runs.
    EXPECT_EQ(model.ClockRegister().Now(), 1'718'000'000u - 60);
    // The journal is a ring, and `write` is the slot after the newest record. From 1000 to the end
    // at 1009 are 10 records, and slots 0 to 4 add 5, which makes 15.
    EXPECT_EQ(model.EventJournal().Count(), 15u);
    // Here the start was worked out from the record count: slots 480 to 499 hold 20 records and
    // slots 0 to 19 the other 20.
    EXPECT_EQ(model.MeJournal().Count(), 40u);
    // Element 12 of the environment data carries battery_state, which the file sets to 3.
    EXPECT_EQ(model.Environment().EnvironmentAt(1.718e9)[12], 3);
    // The position holds the latitude as the bit pattern of a float, so the expected value is
    // converted the same way. 60.5 has an exact float form, so comparing bits is exact.
    EXPECT_EQ(model.Environment().PositionAt(1.718e9).latitude, BitsFromFloat(60.5f));
    EXPECT_TRUE(model.Environment().PositionAt(1.718e9).glonass);
}

TEST(StateFileTest, StoredRegistersWinOverTheModelAndTakeWritesWhenAsked) {
    SimDetector detector;
    ASSERT_EQ(LoadState(R"({"input_registers": [
                  {"address": "0x3118", "u32": 5, "writable": true},
                  {"address": "0x1400", "u16": [1, 2, 3]}]})",
                        detector),
              std::nullopt);
    // The u32 entry covers two registers, so this write replaces the whole value, low word first,
    // with 7. The read below proves that the write was stored and not just accepted.
    EXPECT_EQ(detector.Bank().Write(0x3118, Registers{7, 0}), 0) << "no unlock needed";
    EXPECT_EQ(ReadBack(detector, 0x3118, 2), (Registers{7, 0}));
    EXPECT_EQ(ReadBack(detector, 0x1400, 3), (Registers{1, 2, 3}));
}

// The name becomes the last part of the test's name, so it has to be unique in the list and made
// of letters and digits, as GoogleTest requires.
struct DamagedCase {
    const char* name;
    // A view carries its own length, which the case with a NUL inside needs: a plain C string
    // would end at offset 2 and hide the rest.
    std::string_view json;
    const char* says;  // part of the one-line problem
};

class DamagedStateTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStateTest, IsRefusedWithOneLineThatNamesTheProblem) {
    SimDetector detector;
    // Each case starts with its own detector, so nothing from an earlier file can influence the
    // result.
    const std::optional<std::string> problem = LoadState(GetParam().json, detector);
    ASSERT_TRUE(problem.has_value());
    // Only a part of the message is compared, so the wording around it may change freely. That
    // part should name the key or the limit, or the case would also pass on some other problem.
    EXPECT_NE(problem->find(GetParam().says), std::string::npos) << *problem;
    EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
}

// Limits are mostly probed just outside the allowed range: a 9-character serial number against 8,
// a 16-character CommName against 15, and a u32 at 65535 whose second register would be 65536. A
// journal of capacity 10 takes at most 9 records, because with 10 the write slot would equal the
// oldest one, which is how an empty ring looks. The NUL case passes its length by hand: 2 + 1 + 12
// = 15, so adjust that number whenever its text changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStateTest,
    ::testing::Values(
        DamagedCase{"NotJson", R"({"modbus_address": )", "not valid JSON"},
        DamagedCase{"Empty", "", "not valid JSON"},
        // What follows a NUL byte is not left unread.
        DamagedCase{"BytesAfterANul", std::string_view("{}\0{\"seed\": -1}", 15),
                    "a NUL byte at offset 2"},
        DamagedCase{"NotAnObject", "[1, 2]", "JSON object"},
        DamagedCase{"UnknownKey", R"({"modbus_adress": 1})", "unknown key 'modbus_adress'"},
        DamagedCase{"AddressZero", R"({"modbus_address": 0})", "modbus_address: must be 1..247"},
        DamagedCase{"AddressText", R"({"modbus_address": "one"})", "modbus_address"},
        DamagedCase{"AddressFraction", R"({"modbus_address": 1.5})", "modbus_address"},
        DamagedCase{"RegistersNotAList", R"({"input_registers": {}})", "must be a list"},
        DamagedCase{"EntryNotAnObject", R"({"input_registers": [3]})", "input_registers[0]"},
        DamagedCase{"NoAddress", R"({"input_registers": [{"u16": 1}]})", "'address'"},
        DamagedCase{"AddressTooBig", R"({"input_registers": [{"address": 65536, "u16": 1}]})",
                    "'address' must be"},
        DamagedCase{"BadHexAddress", R"({"input_registers": [{"address": "0x12G4", "u16": 1}]})",
                    "'address' must be"},
        DamagedCase{"NoContent", R"({"input_registers": [{"address": 1}]})", "needs one of"},
        DamagedCase{"TwoContents", R"({"input_registers": [{"address": 1, "u16": 1, "u32": 2}]})",
                    "has both"},
        DamagedCase{"EntryUnknownKey",
                    R"({"input_registers": [{"address": 1, "u16": 1, "size": 2}]})",
                    "unknown key 'size'"},
        DamagedCase{"U16TooBig", R"({"input_registers": [{"address": 1, "u16": [1, 70000]}]})",
                    "'u16' values must be integers 0..65535"},
        DamagedCase{"U32Negative", R"({"input_registers": [{"address": 1, "u32": -1}]})", "'u32'"},
        DamagedCase{"OddHex", R"({"input_registers": [{"address": 1, "hex": "010"}]})",
                    "even number"},
        DamagedCase{"NotHex", R"({"input_registers": [{"address": 1, "hex": "zz"}]})",
                    "not a hex digit"},
        DamagedCase{"TextNotText", R"({"input_registers": [{"address": 1, "text": 5}]})",
                    "'text' must be a text"},
        DamagedCase{"ContentTooLong",
                    R"({"input_registers": [{"address": 1, "text": "abcde", "registers": 2}]})",
                    "more than 'registers'"},
        DamagedCase{"PastTheEnd", R"({"input_registers": [{"address": 65535, "u32": 1}]})",
                    "past register 0xFFFF"},
        DamagedCase{"WritableNotBool",
                    R"({"input_registers": [{"address": 1, "u16": 1, "writable": "yes"}]})",
                    "'writable'"},
        DamagedCase{"SecondEntryNamed",
                    R"({"input_registers": [{"address": 1, "u16": 1}, {"address": 2}]})",
                    "input_registers[1]"},
        DamagedCase{"NegativeSeed", R"({"seed": -1})", "seed: must be a whole number"},
        DamagedCase{"PasswordNotText", R"({"device_password": 1234})", "device_password"},
        DamagedCase{"UnlockedNotBool", R"({"unlocked": 1})", "unlocked: must be true or false"},
        DamagedCase{"NegativeTime", R"({"fixed_time": -5})", "fixed_time"},
        DamagedCase{"LongSerial", R"({"serial_number": "123456789"})", "at most 8 characters"},
        DamagedCase{"LongFirmware", R"({"firmware_version": "12345678901234567"})", "16"},
        DamagedCase{"ShortDevEui", R"({"dev_eui": "0102"})", "16 hex digits"},
        DamagedCase{"UnknownCommonKey", R"({"common": {"SensorMask": 1}})",
                    "common: unknown key 'SensorMask'"},
        DamagedCase{"CommonNotObject", R"({"common": [1]})", "common: must be an object"},
        DamagedCase{"Int32TooBig", R"({"common": {"Timezone": 4294967295}})", "Timezone"},
        DamagedCase{"LongText", R"({"communication": {"CommName": "sixteen chars..."}})",
                    "at most 15 characters"},
        DamagedCase{"ShortKey", R"({"lorawan": {"LoRaAppKey": "0011"}})", "32 hex digits"},
        DamagedCase{"ChannelsNotList", R"({"channels": {}})", "channels: must be a list"},
        DamagedCase{"NoChannelNumber", R"({"channels": [{"enabled": true}]})", "'channel'"},
        DamagedCase{"ChannelNine", R"({"channels": [{"channel": 9}]})", "1..8"},
        DamagedCase{"UnknownSubstance", R"({"channels": [{"channel": 1, "substance": 31}]})",
                    "'substance'"},
        DamagedCase{"UnknownRange", R"({"channels": [{"channel": 1, "substance": 4, "range": 1}]})",
                    "'range' must be a whole number 0..0"},
        DamagedCase{"ThresholdText",
                    R"({"channels": [{"channel": 1, "upper_threshold_1": "high"}]})",
                    "channels[0]: upper_threshold_1: must be a number"},
        DamagedCase{"UnknownChannelKey", R"({"channels": [{"channel": 1, "colour": 2}]})",
                    "unknown key 'colour'"},
        DamagedCase{"EnvironmentUnknownKey", R"({"environment": {"wind": 3}})", "'wind'"},
        DamagedCase{"ChargeTooBig", R"({"environment": {"battery_charge": 300}})", "0..255"},
        DamagedCase{"GlonassNotBool", R"({"position": {"glonass": "yes"}})", "true or false"},
        DamagedCase{"JournalBothForms",
                    R"({"event_journal": {"oldest": 1, "write": 2, "records": 3}})",
                    "event_journal: needs 'oldest' and 'write', or 'records'"},
        DamagedCase{"JournalNoForm", R"({"event_journal": {"capacity": 100}})", "needs 'oldest'"},
        DamagedCase{"JournalOldestAlone", R"({"event_journal": {"oldest": 1}})",
                    "'oldest' needs a 'write'"},
        DamagedCase{"JournalCapacityZero",
                    R"({"measurement_journal": {"capacity": 0, "records": 0}})",
                    "'capacity' must be a whole number 1..1048576"},
        DamagedCase{"JournalWriteAtCapacity",
                    R"({"event_journal": {"capacity": 10, "oldest": 0, "write": 10}})",
                    "'write' must be a whole number 0..9"},
        DamagedCase{"JournalOverfull", R"({"event_journal": {"capacity": 10, "records": 10}})",
                    "'records' must be a whole number 0..9"},
        DamagedCase{"JournalUnknownKey", R"({"event_journal": {"records": 1, "size": 2}})",
                    "unknown key 'size'"},
        DamagedCase{"ClearTooLong", R"({"clear_duration_ms": 600001})", "clear_duration_ms"}),
    [](const ::testing::TestParamInfo<DamagedCase>& testInfo) { return testInfo.param.name; });

TEST(StateFileTest, AFileThatCannotBeReadIsNamedInTheProblem) {
    test::TemporaryFolder dir;
    SimDetector detector;
    // The path lies in the fresh temporary folder and nothing creates it, so opening it has to
    // fail.
    const std::string missing = dir.File("missing.json");
    const auto problem = LoadStateFile(missing, detector);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(missing), std::string::npos);

    const std::string damaged = dir.File("damaged.json");
    // This file can be read and is valid JSON, but 300 is no valid address. The problem must
    // therefore carry both the file's name and the range message that comes from checking the
    // content.
    test::WriteFile(damaged, "{\"modbus_address\": 300}");
    const auto damagedProblem = LoadStateFile(damaged, detector);
    ASSERT_TRUE(damagedProblem.has_value());
    EXPECT_NE(damagedProblem->find("damaged.json"), std::string::npos);
    EXPECT_NE(damagedProblem->find("1..247"), std::string::npos);
}

}  // namespace
}  // namespace kavrim::sim
