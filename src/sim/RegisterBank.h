// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kavrim::sim {

// Exception codes the detector answers with.
inline constexpr std::uint8_t kExceptionIllegalFunction = 1;
inline constexpr std::uint8_t kExceptionIllegalAddress = 2;
inline constexpr std::uint8_t kExceptionIllegalValue = 3;
inline constexpr std::uint8_t kExceptionDeviceFailure = 4;
inline constexpr std::uint8_t kExceptionAcknowledge = 5;

// The detector's registers, 16 bits each, over the whole address space 0..0xFFFF.
//
// The detector answers by the start address of a request, not as a flat register file: its
// blocks overlap (the firmware text at 0x3116 runs over the verification date at 0x3118) and
// journal records are addressed by record, not by register. So the bank is a set of blocks keyed
// by their first register. A request belongs to the block that contains its first register and
// starts nearest below it; a request that belongs to no block is answered with exception 2.
//
// Reads (function 4) find stored blocks, whose content the bank keeps, and computed blocks, whose
// content a handler makes at read time. Writes (functions 6 and 16) find write handlers, which
// may accept, refuse with an exception code or react, and else stored blocks opened for writing,
// whose content the write replaces.
class RegisterBank {
  public:
    // Fills `out` (the request's registers from `address` on) or returns an exception code.
    using ReadHandler =
        std::function<std::uint8_t(std::uint16_t address, std::span<std::uint16_t> out)>;
    // Takes the registers written from `address` on; 0 accepts, anything else is the exception.
    using WriteHandler =
        std::function<std::uint8_t(std::uint16_t address, std::span<const std::uint16_t> values)>;

    // How far a request that starts in a handler's block may reach.
    enum class Reach {
        kInsideBlock,     // past the block's end: exception 2 before the handler is asked
        kHandlerDecides,  // any count: the block is a range of start addresses (journal records)
    };

    // Stored content. Each replaces the block that starts at `address` and keeps it writable if
    // it was; an empty block maps nothing.
    void SetRegisters(std::uint16_t address, std::span<const std::uint16_t> values);
    // Low 16 bits in the first register.
    void SetPair(std::uint16_t address, std::uint32_t value);
    // The text's bytes in wire order, cut or zero-padded to `registers` registers.
    void SetText(std::uint16_t address, std::size_t registers, std::string_view text);
    // A little-endian memory image: byte 0 of the image is the first byte on the wire.
    void SetImage(std::uint16_t address, std::span<const std::uint8_t> image);
    // Writes inside the stored block that starts at `address` replace its registers; a write
    // handler that starts at the same address is dropped, so that the writes reach the block.
    // False when no stored block starts there.
    bool AllowWrites(std::uint16_t address);

    void MapInput(std::uint16_t address, std::uint32_t count, ReadHandler read,
                  Reach reach = Reach::kInsideBlock);
    void MapHolding(std::uint16_t address, std::uint32_t count, WriteHandler write,
                    Reach reach = Reach::kInsideBlock);

    // The stored block that starts at `address`; null when there is none.
    const std::vector<std::uint16_t>* Stored(std::uint16_t address) const;
    std::optional<std::uint32_t> StoredPair(std::uint16_t address) const;

    // Function 4: 0 with `out` holding `count` registers, or the exception code.
    std::uint8_t Read(std::uint16_t address, std::uint16_t count, std::vector<std::uint16_t>& out);
    // Functions 6 and 16: 0 when the registers were taken, or the exception code.
    std::uint8_t Write(std::uint16_t address, std::span<const std::uint16_t> values);

  private:
    struct InputBlock {
        std::uint32_t count = 0;
        std::vector<std::uint16_t> stored;  // stored blocks
        ReadHandler read;                   // computed blocks
        Reach reach = Reach::kInsideBlock;
        bool writable = false;
    };
    struct HoldingBlock {
        std::uint32_t count = 0;
        WriteHandler write;
        Reach reach = Reach::kInsideBlock;
    };

    std::map<std::uint16_t, InputBlock> input_;
    std::map<std::uint16_t, HoldingBlock> holding_;
};

}  // namespace kavrim::sim
