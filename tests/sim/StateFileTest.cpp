#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "sim/DefaultRegisters.h"
#include "sim/RegisterCoding.h"
#include "sim/StateFile.h"

namespace kavrim::sim {
namespace {

using Registers = std::vector<std::uint16_t>;

Registers ReadBack(SimDetector& detector, std::uint16_t address, std::uint16_t count) {
    Registers out;
    EXPECT_EQ(detector.Bank().Read(address, count, out), 0) << std::hex << address;
    return out;
}

TEST(StateFileTest, LoadsTheAddressAndEveryKindOfRegisterContent) {
    SimDetector detector;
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
    ASSERT_EQ(problem, std::nullopt) << *problem;
    EXPECT_EQ(detector.Settings().modbusAddress, 7);
    EXPECT_EQ(ReadBack(detector, 0x3116, 8), RegistersFromText("FW 9.9", 8));
    EXPECT_EQ(ReadBack(detector, 2048, 2), (Registers{0xCD15, 0x075B}));  // replaces the clock
    EXPECT_EQ(ReadBack(detector, 0x3118, 4), (Registers{1, 0, 2, 0}));
    EXPECT_EQ(ReadBack(detector, 8199, 2), (Registers{1, 65535}));
    EXPECT_EQ(ReadBack(detector, 4096, 3), (Registers{0x0102, 0x0304, 0x0500}));
    EXPECT_EQ(detector.Bank().Write(0x3118, Registers{5}), 0);
    EXPECT_NE(detector.Bank().Write(8199, Registers{5}), 0);
    // What the file does not name keeps its default.
    EXPECT_EQ(ReadBack(detector, kSerialNumberRegister, 4),
              RegistersFromText(kDefaultSerialNumber, 4));
}

struct DamagedCase {
    const char* name;
    const char* json;
    const char* says;  // part of the one-line problem
};

class DamagedStateTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStateTest, IsRefusedWithOneLineThatNamesTheProblem) {
    SimDetector detector;
    const std::optional<std::string> problem = LoadState(GetParam().json, detector);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(GetParam().says), std::string::npos) << *problem;
    EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStateTest,
    ::testing::Values(
        DamagedCase{"NotJson", R"({"modbus_address": )", "not valid JSON"},
        DamagedCase{"Empty", "", "not valid JSON"},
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
                    "input_registers[1]"}),
    [](const ::testing::TestParamInfo<DamagedCase>& testInfo) { return testInfo.param.name; });

TEST(StateFileTest, AFileThatCannotBeReadIsNamedInTheProblem) {
    test::TempDir dir;
    SimDetector detector;
    const std::string missing = dir.File("missing.json");
    const auto problem = LoadStateFile(missing, detector);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(missing), std::string::npos);

    const std::string damaged = dir.File("damaged.json");
    test::WriteFile(damaged, "{\"modbus_address\": 300}");
    const auto damagedProblem = LoadStateFile(damaged, detector);
    ASSERT_TRUE(damagedProblem.has_value());
    EXPECT_NE(damagedProblem->find("damaged.json"), std::string::npos);
    EXPECT_NE(damagedProblem->find("1..247"), std::string::npos);
}

}  // namespace
}  // namespace kavrim::sim
