// SPDX-License-Identifier: GPL-3.0-or-later
// The typed register operations against libmodbus: word order of pairs, byte order of images
// and texts, and the layout of the access register, as an independent server sees them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/modbus/ModbusFrame.h"
#include "interop/LibmodbusPeerTest.h"

namespace kavrim::interop {
namespace {

using modbus::kResultSuccess;

// Register values holding `bytes` in wire order (a zero byte pads an odd length).
std::vector<std::uint16_t> RegistersOf(std::vector<std::uint8_t> bytes) {
    // The vector is taken by value, so the padding stays out of the caller's data; the loop below
    // reads bytes in twos and needs an even size.
    if (bytes.size() % 2 != 0) {
        bytes.push_back(0);
    }
    std::vector<std::uint16_t> registers;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // The first byte of a pair becomes the high half: 41 42 43 is padded with 00 and gives
        // 0x4142, 0x4300.
        registers.push_back(static_cast<std::uint16_t>(bytes[i] << 8 | bytes[i + 1]));
    }
    return registers;
}

// Copies by the string's length, so zero bytes inside the text are kept.
std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

using TypedOperationsTest = LibmodbusPeerTest;

// Reads and writes are each checked against literal register values first; a round trip alone
// would also pass if both sides swapped the halves.
TEST_P(TypedOperationsTest, PairHasItsLowHalfInTheFirstRegister) {
    SetInputRegisters(0x0100, {0x5678, 0x1234});
    std::uint32_t value = 0;
    ASSERT_EQ(master_.ReadPair(Unit(), 0x0100, value, true), kResultSuccess);
    EXPECT_EQ(value, 0x12345678u);

    ASSERT_EQ(master_.WritePair(Unit(), 0x0200, 0xDEADBEEF, true), kResultSuccess);
    EXPECT_EQ(HoldingRegisters(0x0200, 2), (std::vector<std::uint16_t>{0xBEEF, 0xDEAD}));

    // What one side writes the other reads back, through a server that knows no word order.
    ASSERT_EQ(master_.WritePair(Unit(), 0x0300, 0x0D0A1113, true), kResultSuccess);
    // ReadPair reads input registers while WritePair writes holding registers, so the pair is
    // copied across by hand. HoldingRegisters returns before SetInputRegisters runs; nesting one
    // inside the other's mapping callback would lock the same mutex twice.
    SetInputRegisters(0x0300, HoldingRegisters(0x0300, 2));
    ASSERT_EQ(master_.ReadPair(Unit(), 0x0300, value, true), kResultSuccess);
    EXPECT_EQ(value, 0x0D0A1113u);
}

TEST_P(TypedOperationsTest, TextIsSixteenBytesInWireOrderEndingAtTheFirstZero) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> registerBytes;
        std::string expected;
    };
    // The explicit length 5 keeps the bytes behind the embedded zero, giving registers 0x4142,
    // 0x0043 and 0x4400; without it the string would end at AB and the case would test nothing
    // new.
    const std::vector<Case> cases = {
        {"short text padded with zeros", BytesOf("KT-0815"), "KT-0815"},
        {"odd length ends in the high byte", BytesOf("ABC"), "ABC"},
        {"all sixteen bytes used", BytesOf("0123456789ABCDEF"), "0123456789ABCDEF"},
        {"bytes after the first zero are not text", BytesOf(std::string("AB\0CD", 5)), "AB"},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint16_t> registers = RegistersOf(c.registerBytes);
        // Always filling eight registers overwrites what the previous case left at the same
        // address, such as the tail of the sixteen-byte text.
        registers.resize(8, 0);
        SetInputRegisters(0x0400, registers);
        // A non-empty start shows that ReadText replaces the string, which matters most in the
        // empty case.
        std::string text = "left over";
        ASSERT_EQ(master_.ReadText(Unit(), 0x0400, text, true), kResultSuccess);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_P(TypedOperationsTest, ImagesTravelInWireOrderUnchanged) {
    // Line ends, flow-control characters, zero and 0xFF: all must pass a serial line untouched.
    const std::vector<std::uint8_t> image = {0x01, 0x02, 0x0D, 0x0A, 0x11, 0x13,
                                             0x00, 0xFF, 0x7F, 0x80, 0x03, 0x1C};
    // The operations count registers, not bytes: 12 bytes are 6 registers, and the image must have
    // an even length.
    const auto registers = static_cast<std::uint16_t>(image.size() / 2);
    ASSERT_EQ(master_.WriteImage(Unit(), 0x0500, registers, image.data(), true), kResultSuccess);
    EXPECT_EQ(HoldingRegisters(0x0500, registers), RegistersOf(image));

    // The input registers are filled from the image itself and not from what was written, so the
    // read is checked independently of the write.
    SetInputRegisters(0x0500, RegistersOf(image));
    // ReadImage is given no buffer size, so the buffer must already hold two bytes per register.
    std::vector<std::uint8_t> readBack(image.size());
    ASSERT_EQ(master_.ReadImage(Unit(), 0x0500, registers, readBack.data(), true), kResultSuccess);
    EXPECT_EQ(readBack, image);
}

TEST_P(TypedOperationsTest, AccessWriteFillsFiveRegistersWithFlagAndPassword) {
    constexpr int kAccess = ModbusMaster::kAccessRegister;
    struct Case {
        const char* name;
        bool unlock;
        std::string password;
        std::vector<std::uint16_t> expected;
    };
    // Register 0 of the block is the flag and the other four hold eight password bytes, high byte
    // first: "secret12" becomes 7365 6372 6574 3132 and "345" is dropped. The lock case must come
    // second, as its zeros then have to overwrite the longer password.
    const std::vector<Case> cases = {
        {"unlock takes the first eight characters",
         true,
         "secret12345",
         {0x0001, 0x7365, 0x6372, 0x6574, 0x3132}},
        {"lock with a short password pads with zeros",
         false,
         "ab",
         {0x0000, 0x6162, 0x0000, 0x0000, 0x0000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(master_.AccessWrite(Unit(), c.unlock, c.password, true), kResultSuccess);
        EXPECT_EQ(HoldingRegisters(kAccess, 5), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Framings, TypedOperationsTest,
                         testing::Values(Framing::kTcp, Framing::kRtu), FramingName);

}  // namespace
}  // namespace kavrim::interop
