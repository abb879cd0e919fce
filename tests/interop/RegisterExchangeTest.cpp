// SPDX-License-Identifier: GPL-3.0-or-later
// Our master's three functions against libmodbus: what we read is what the server holds, what
// we write lands where we meant it, and the server's refusals reach the caller at once.
#include <cstdint>
#include <vector>

#include "core/modbus/ModbusFrame.h"
#include "interop/LibmodbusPeerTest.h"

namespace kavrim::interop {
namespace {

using modbus::kReadInputRegisters;
using modbus::kResultSuccess;
using modbus::kWriteMultipleRegisters;
using modbus::kWriteSingleRegister;

// The highest address the server maps, 0x0FFF with kRegisters at 0x1000; kLast + 1 is the first
// address it refuses.
constexpr int kLast = LibmodbusServer::kRegisters - 1;

// Computes the expected values from the formula SetUp fills the mapping with, so a read is
// compared with known values and not with a second look at the server.
std::vector<std::uint16_t> InputPatternRange(int address, int count) {
    std::vector<std::uint16_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(InputPattern(address + i));
    }
    return values;
}

using RegisterExchangeTest = LibmodbusPeerTest;

// Reads ranges through Transact and compares the answer's raw bytes with the pattern, so a wrong
// address, count or byte order shows. Address 0 alone must answer with the bytes 0D 11.
TEST_P(RegisterExchangeTest, ReadsInputRegistersAsTheServerHoldsThem) {
    struct Case {
        int address;
        int count;
    };
    // 125 registers is the largest read Modbus allows. It is tried at both ends of the mapping:
    // kLast - 124 is 3971, and 125 registers from there end exactly at 4095.
    const std::vector<Case> cases = {
        {0, 1}, {7, 2}, {0x0100, 8}, {0x0200, 64}, {0, 125}, {kLast - 124, 125}, {kLast, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "address " << c.address << ", count " << c.count);
        ModbusMaster::Answer answer;
        ASSERT_EQ(
            master_.Transact(Unit(), kReadInputRegisters, static_cast<std::uint16_t>(c.address),
                             static_cast<std::uint16_t>(c.count), nullptr, &answer, true),
            kResultSuccess);
        // The answer's size counts bytes, two per register, so 125 registers must give 250 bytes;
        // a short or long answer fails the comparison as well.
        const std::vector<std::uint8_t> got(answer.data, answer.data + answer.size);
        EXPECT_EQ(got, WireBytes(InputPatternRange(c.address, c.count)));
    }
    // The frames are not cleared between cases, so the seven reads must leave seven blocks in
    // total; a repeated request would make it more.
    EXPECT_EQ(sent_.frames.size(), cases.size()) << "every read took one request";
}

// Every case also reads the register before its target, so addresses must start at 1 and no case
// may write the register just below another's target.
TEST_P(RegisterExchangeTest, WriteSingleLandsInOneHoldingRegister) {
    struct Case {
        int address;
        std::uint16_t value;
    };
    // 0x0D0A and 0x1113 are a line end and the flow-control characters on a terminal.
    const std::vector<Case> cases = {
        {1, 0xFFFF}, {0x0100, 0x0D0A}, {0x0200, 0x1113}, {0x0300, 0x8001}, {kLast, 0x00FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "address " << c.address);
        ASSERT_EQ(master_.WriteSingle(Unit(), static_cast<std::uint16_t>(c.address), c.value, true),
                  kResultSuccess);
        EXPECT_EQ(HoldingRegisters(c.address, 1), std::vector<std::uint16_t>{c.value});
        // This neighbour still has the 0 the mapping started with, so a write that lands one
        // register too low is caught here.
        EXPECT_EQ(HoldingRegisters(c.address - 1, 1), std::vector<std::uint16_t>{0});
    }
    // A value of 0 over a written one: the value really travels, it is not left over.
    ASSERT_EQ(master_.WriteSingle(Unit(), 1, 0, true), kResultSuccess);
    // The first case left 0xFFFF in register 1, so a 0 here can only come from the write just
    // made.
    EXPECT_EQ(HoldingRegisters(1, 1), std::vector<std::uint16_t>{0});
}

// Checks the block written and the registers on either side of it. The ranges must stay apart,
// because the neighbours are expected to hold their initial 0.
TEST_P(RegisterExchangeTest, WriteMultipleLandsInExactlyTheRegistersAddressed) {
    struct Case {
        int address;
        int count;
    };
    // 123 registers, or 246 data bytes, is the most one request can write. The last case starts at
    // 3973 and fills the mapping up to 4095.
    const std::vector<Case> cases = {
        {1, 1}, {0x0100, 2}, {0x0200, 17}, {0x0300, 123}, {kLast - 122, 123}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "address " << c.address << ", count " << c.count);
        std::vector<std::uint16_t> values;
        for (int i = 0; i < c.count; ++i) {
            // Inverting the pattern makes each value differ from the input register at the same
            // address, so the two tables cannot be confused: address 1 holds 0xAB48 as input and
            // gets 0x54B7 here. The cast drops the upper bits that ~ sets after promotion to int.
            values.push_back(static_cast<std::uint16_t>(~InputPattern(c.address + i)));
        }
        const std::vector<std::uint8_t> wire = WireBytes(values);
        ASSERT_EQ(
            master_.Transact(Unit(), kWriteMultipleRegisters, static_cast<std::uint16_t>(c.address),
                             static_cast<std::uint16_t>(c.count), wire.data(), nullptr, true),
            kResultSuccess);
        EXPECT_EQ(HoldingRegisters(c.address, c.count), values);
        EXPECT_EQ(HoldingRegisters(c.address - 1, 1), std::vector<std::uint16_t>{0});
        // A block ending at kLast has no register after it, and reading one would run past the
        // mapping's array.
        if (c.address + c.count <= kLast) {
            EXPECT_EQ(HoldingRegisters(c.address + c.count, 1), std::vector<std::uint16_t>{0});
        }
    }
}

// Each request is well framed but asks for something the server must refuse; the Modbus exception
// code has to come back as Transact's own result.
TEST_P(RegisterExchangeTest, ServerRefusalIsTheResultAtOnceAndWritesNothing) {
    constexpr std::uint8_t kIllegalDataAddress = 2;
    constexpr std::uint8_t kIllegalDataValue = 3;
    struct Case {
        const char* name;
        std::uint8_t function;
        int address;
        int countOrValue;
        std::uint8_t expected;
    };
    // The two ranges that run past the end start inside the mapping: the read covers 4094 to 4096,
    // and the write covers 4086 to 4105, ten registers inside and ten outside.
    const std::vector<Case> cases = {
        {"read running past the end", kReadInputRegisters, kLast - 1, 3, kIllegalDataAddress},
        {"read after the end", kReadInputRegisters, kLast + 1, 1, kIllegalDataAddress},
        {"read of 126 registers", kReadInputRegisters, 0, 126, kIllegalDataValue},
        {"read of no register", kReadInputRegisters, 0, 0, kIllegalDataValue},
        {"single write after the end", kWriteSingleRegister, kLast + 1, 0x1234,
         kIllegalDataAddress},
        {"multiple write running past the end", kWriteMultipleRegisters, kLast - 9, 20,
         kIllegalDataAddress},
        {"multiple write of no register", kWriteMultipleRegisters, 0x0100, 0, kIllegalDataValue},
    };
    // Holds 40 bytes, enough for the largest write here, 20 registers. The filler is not zero, so
    // a register written by mistake would read 0x5A5A.
    const std::vector<std::uint8_t> data(2 * 20, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the frames lets each case count its own requests.
        sent_.frames.clear();
        ModbusMaster::Answer answer;
        EXPECT_EQ(master_.Transact(Unit(), c.function, static_cast<std::uint16_t>(c.address),
                                   static_cast<std::uint16_t>(c.countOrValue), data.data(), &answer,
                                   true),
                  c.expected);
        EXPECT_EQ(sent_.frames.size(), 1u) << "a refusal is final: no further attempt";
        EXPECT_EQ(answer.size, 0u);
    }
    // These are the ten registers of the refused write that do exist; they must be untouched, so
    // the refusal covers the whole request and not just the part outside.
    EXPECT_EQ(HoldingRegisters(kLast - 9, 10), std::vector<std::uint16_t>(10, 0));
    EXPECT_EQ(HoldingRegisters(0x0100, 1), std::vector<std::uint16_t>{0});
}

// Runs every test once per framing. Each run has a fixture and server of its own, so the holding
// registers start at 0 again.
INSTANTIATE_TEST_SUITE_P(Framings, RegisterExchangeTest,
                         testing::Values(Framing::kTcp, Framing::kRtu), FramingName);

}  // namespace
}  // namespace kavrim::interop
