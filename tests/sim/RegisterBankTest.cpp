// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sim/RegisterBank.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {
namespace {

using Registers = std::vector<std::uint16_t>;

class RegisterBankTest : public ::testing::Test {
  protected:
    std::uint8_t Read(std::uint16_t address, std::uint16_t count) {
        return bank.Read(address, count, out);
    }

    RegisterBank bank;
    Registers out;
};

TEST_F(RegisterBankTest, StoredBlocksKeepPairsTextsAndImagesInWireOrder) {
    // A pair goes low word first, so 0x12345678 is stored as 0x5678, 0x1234. Texts and images put
    // the first byte of each two in the high half and fill the rest with zeros: three image bytes
    // become 0x0102, 0x0300.
    bank.SetPair(0x0800, 0x12345678);
    bank.SetText(0x3116, 4, "AB\xC0");
    const std::uint8_t image[] = {0x01, 0x02, 0x03};
    bank.SetImage(0x1400, image);

    ASSERT_EQ(Read(0x0800, 2), 0);
    EXPECT_EQ(out, (Registers{0x5678, 0x1234}));
    ASSERT_EQ(Read(0x3116, 4), 0);
    EXPECT_EQ(out, (Registers{0x4142, 0xC000, 0, 0}));
    ASSERT_EQ(Read(0x1400, 2), 0);
    EXPECT_EQ(out, (Registers{0x0102, 0x0300}));
    EXPECT_EQ(bank.StoredPair(0x0800), 0x12345678u);
}

TEST_F(RegisterBankTest, ARequestBelongsToTheBlockThatStartsNearestBelowIt) {
    // The detector's identification blocks overlap: the firmware text at 0x3116 runs over the
    // verification date at 0x3118 and the module firmware at 0x311A.
    bank.SetText(0x3116, 8, "FIRMWARE-VERSION");
    bank.SetPair(0x3118, 0xAABBCCDD);
    bank.SetText(0x311A, 8, "MODULE");

    // The text has exactly 16 characters, so byte 15 is its last letter. It comes back whole
    // although two other blocks start inside its range.
    ASSERT_EQ(Read(0x3116, 8), 0);
    EXPECT_EQ(WireBytesFromRegisters(out)[15], 'N');
    ASSERT_EQ(Read(0x3118, 2), 0);
    EXPECT_EQ(PairFromRegisters(out[0], out[1]), 0xAABBCCDDu);
    // 0x3119 has no block of its own; the nearest start below is the pair at 0x3118, and offset 1
    // there is the high word.
    ASSERT_EQ(Read(0x3119, 1), 0);
    EXPECT_EQ(out, Registers{0xAABB});
    ASSERT_EQ(Read(0x311A, 1), 0);
    EXPECT_EQ(out, Registers{0x4D4F});
}

TEST_F(RegisterBankTest, RequestsOutsideEveryBlockAreIllegalAddresses) {
    bank.SetRegisters(0x2000, Registers{1, 2, 3});
    // The block covers 0x2000 to 0x2002. A read of two from 0x1FFF reaches into it but starts
    // outside, and three from 0x2001 overrun it by one register; neither gives a partial answer.
    const struct {
        std::uint16_t address;
        std::uint16_t count;
    } cases[] = {{0x1FFF, 1}, {0x1FFF, 2}, {0x2003, 1}, {0x2001, 3}, {0x0000, 1}, {0xFFFF, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.address, c.count), kExceptionIllegalAddress)
            << std::hex << c.address << " x " << std::dec << c.count;
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(Read(0x2001, 2), 0);
}

TEST_F(RegisterBankTest, ComputedBlocksAreAskedAtEveryRead) {
    std::uint16_t ticks = 0;
    // The handler gets the requested address, not the block's start, and a span as long as the
    // count. The second read therefore yields 1 tick + offset 1 = 2.
    bank.MapInput(0x0800, 2, [&](std::uint16_t address, std::span<std::uint16_t> registers) {
        for (std::size_t i = 0; i < registers.size(); ++i) {
            registers[i] = static_cast<std::uint16_t>(ticks + (address - 0x0800) + i);
        }
        ++ticks;
        return std::uint8_t{0};
    });
    ASSERT_EQ(Read(0x0800, 2), 0);
    EXPECT_EQ(out, (Registers{0, 1}));
    ASSERT_EQ(Read(0x0801, 1), 0);
    EXPECT_EQ(out, Registers{2});
    EXPECT_EQ(Read(0x0801, 2), kExceptionIllegalAddress);  // past the block: not asked
    EXPECT_EQ(ticks, 2);
}

TEST_F(RegisterBankTest, RecordAddressedBlocksLetTheHandlerJudgeTheCount) {
    // Journal records: record i starts at base + i, a read of k records asks k x 8 registers.
    std::vector<std::pair<std::uint16_t, std::size_t>> asked;
    bank.MapInput(
        0x4004, 12288,
        [&](std::uint16_t address, std::span<std::uint16_t> registers) -> std::uint8_t {
            asked.emplace_back(address, registers.size());
            return registers.size() % 8 == 0 ? 0 : kExceptionIllegalValue;
        },
        RegisterBank::Reach::kHandlerDecides);
    // The last of the 12288 starting addresses is accepted with 120 registers, 15 records, though
    // base + 12287 + 120 lies far past the block. Only the start is checked before the handler is
    // asked.
    EXPECT_EQ(Read(0x4004 + 12287, 120), 0);
    EXPECT_EQ(Read(0x4005, 7), kExceptionIllegalValue);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Read(0x4004 + 12288, 8), kExceptionIllegalAddress);
    EXPECT_EQ(asked, (std::vector<std::pair<std::uint16_t, std::size_t>>{{0x4004 + 12287, 120},
                                                                         {0x4005, 7}}));
}

TEST_F(RegisterBankTest, WritesGoToHandlersOrToStoredBlocksOpenedForWriting) {
    bank.SetPair(0x3118, 1);
    bank.SetText(0x3116, 8, "RO");
    EXPECT_FALSE(bank.AllowWrites(0x3117));  // no block starts there
    ASSERT_TRUE(bank.AllowWrites(0x3118));

    EXPECT_EQ(bank.Write(0x3118, Registers{0x0002, 0x0001}), 0);
    EXPECT_EQ(bank.StoredPair(0x3118), 0x00010002u);
    EXPECT_EQ(bank.Write(0x3119, Registers{7}), 0);
    EXPECT_EQ(bank.StoredPair(0x3118), 0x00070002u);
    // Three registers overrun the pair. The text block below would cover the range, but the
    // request belongs to the nearer block and is refused.
    EXPECT_EQ(bank.Write(0x3118, Registers{1, 2, 3}), kExceptionIllegalAddress);
    EXPECT_EQ(bank.Write(0x3116, Registers{1}), kExceptionIllegalAddress);  // read only
    EXPECT_EQ(bank.Write(0x5000, Registers{1}), kExceptionIllegalAddress);  // unmapped

    // Content set later keeps the block writable.
    bank.SetPair(0x3118, 5);
    EXPECT_EQ(bank.Write(0x3118, Registers{9, 0}), 0);
    EXPECT_EQ(bank.StoredPair(0x3118), 9u);
}

TEST_F(RegisterBankTest, WriteHandlersAcceptRefuseOrReact) {
    bool locked = true;
    // Both returns must have the same type for the lambda's return type to be deduced, hence the
    // explicit std::uint8_t{0}.
    bank.MapHolding(0x090E, 5, [&](std::uint16_t, std::span<const std::uint16_t> values) {
        if (locked && values[0] != 0x0001) {
            return kExceptionDeviceFailure;
        }
        locked = false;
        return std::uint8_t{0};
    });
    EXPECT_EQ(bank.Write(0x090E, Registers{0, 0, 0, 0, 0}), kExceptionDeviceFailure);
    EXPECT_EQ(bank.Write(0x090E, Registers{1, 0, 0, 0, 0}), 0);
    EXPECT_FALSE(locked);
    // Six registers do not fit the five of the block, so this is an address error.
    EXPECT_EQ(bank.Write(0x090E, Registers{1, 0, 0, 0, 0, 0}), kExceptionIllegalAddress);
    EXPECT_EQ(Read(0x090E, 1), kExceptionIllegalAddress);  // write only
}

}  // namespace
}  // namespace kavrim::sim
