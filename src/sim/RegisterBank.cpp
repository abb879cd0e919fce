// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/RegisterBank.h"

#include <algorithm>

#include "sim/RegisterCoding.h"

namespace kavrim::sim {
namespace {

// The block that holds `address` and starts nearest below it, or the map's end.
template <typename Blocks>
auto FindBlock(Blocks& blocks, std::uint16_t address) {
    // upper_bound finds the first block that starts after the address, so stepping back meets the
    // nearest start first. A block that ends too early is passed over: with 8 registers at 0x10
    // and 2 at 0x12, address 0x13 belongs to the second block and 0x14 to the first.
    auto it = blocks.upper_bound(address);
    while (it != blocks.begin()) {
        --it;
        if (address < it->first + it->second.count) {
            return it;
        }
    }
    return blocks.end();
}

// The request's end is summed in size_t, so one that runs past 0xFFFF does not wrap to a low
// address. In a block of 8 registers at 0x10, a request at 0x14 may cover at most 4.
template <typename Block>
bool Reaches(std::uint16_t start, const Block& block, std::uint16_t address, std::size_t count) {
    return block.reach == RegisterBank::Reach::kHandlerDecides ||
           address + count <= start + block.count;
}

}  // namespace

void RegisterBank::SetRegisters(std::uint16_t address, std::span<const std::uint16_t> values) {
    InputBlock& block = input_[address];
    // The count must match the stored size, because Read() and Write() check a request against the
    // count and then index the vector.
    block.count = static_cast<std::uint32_t>(values.size());
    block.stored.assign(values.begin(), values.end());
    // Clearing the handler turns a computed block into a stored one; Read() would otherwise go on
    // calling it.
    block.read = nullptr;
    block.reach = Reach::kInsideBlock;
}

void RegisterBank::SetPair(std::uint16_t address, std::uint32_t value) {
    SetRegisters(address, RegistersFromPair(value));
}

void RegisterBank::SetText(std::uint16_t address, std::size_t registers, std::string_view text) {
    SetRegisters(address, RegistersFromText(text, registers));
}

void RegisterBank::SetImage(std::uint16_t address, std::span<const std::uint8_t> image) {
    SetRegisters(address, RegistersFromWireBytes(image));
}

// Only a handler with exactly this start is dropped. One that starts elsewhere and covers the
// address still receives the writes, as Write() looks for handlers first.
bool RegisterBank::AllowWrites(std::uint16_t address) {
    const auto it = input_.find(address);
    if (it == input_.end() || it->second.read) {
        return false;
    }
    it->second.writable = true;
    holding_.erase(address);
    return true;
}

void RegisterBank::MapInput(std::uint16_t address, std::uint32_t count, ReadHandler read,
                            Reach reach) {
    // The whole entry is replaced, so earlier stored content and the permission to write it are
    // lost.
    input_[address] = InputBlock{count, {}, std::move(read), reach, false};
}

void RegisterBank::MapHolding(std::uint16_t address, std::uint32_t count, WriteHandler write,
                              Reach reach) {
    holding_[address] = HoldingBlock{count, std::move(write), reach};
}

// Matches the exact start only, unlike Read(). The pointer refers to the bank's own vector, so
// later writes show through it.
const std::vector<std::uint16_t>* RegisterBank::Stored(std::uint16_t address) const {
    const auto it = input_.find(address);
    if (it == input_.end() || it->second.read) {
        return nullptr;
    }
    return &it->second.stored;
}

std::optional<std::uint32_t> RegisterBank::StoredPair(std::uint16_t address) const {
    const std::vector<std::uint16_t>* stored = Stored(address);
    if (stored == nullptr || stored->size() < 2) {
        return std::nullopt;
    }
    return PairFromRegisters((*stored)[0], (*stored)[1]);
}

std::uint8_t RegisterBank::Read(std::uint16_t address, std::uint16_t count,
                                std::vector<std::uint16_t>& out) {
    out.clear();
    const auto it = FindBlock(input_, address);
    if (it == input_.end() || !Reaches(it->first, it->second, address, count)) {
        return kExceptionIllegalAddress;
    }
    // Zeroed beforehand, so registers a handler leaves untouched read as 0.
    out.assign(count, 0);
    if (it->second.read) {
        // A copy: the handler may remap its own block while it runs.
        const ReadHandler read = it->second.read;
        const std::uint8_t result = read(address, out);
        if (result != 0) {
            out.clear();
        }
        return result;
    }
    // Address 0x12 in a block at 0x10 starts at index 2. The reach check above keeps the copy
    // inside the stored registers.
    const auto first = it->second.stored.begin() + (address - it->first);
    std::copy(first, first + count, out.begin());
    return 0;
}

std::uint8_t RegisterBank::Write(std::uint16_t address, std::span<const std::uint16_t> values) {
    // A covering handler has the final word: if it refuses, or the request reaches too far, the
    // stored blocks are not tried.
    const auto handler = FindBlock(holding_, address);
    if (handler != holding_.end()) {
        if (!Reaches(handler->first, handler->second, address, values.size())) {
            return kExceptionIllegalAddress;
        }
        // Copied for the same reason as in Read().
        const WriteHandler write = handler->second.write;
        return write(address, values);
    }
    // Only the nearest block counts. If it is not writable the write is refused, even when an
    // earlier block that also covers the address is open for writing.
    const auto stored = FindBlock(input_, address);
    if (stored == input_.end() || !stored->second.writable ||
        !Reaches(stored->first, stored->second, address, values.size())) {
        return kExceptionIllegalAddress;
    }
    std::copy(values.begin(), values.end(),
              stored->second.stored.begin() + (address - stored->first));
    return 0;
}

}  // namespace kavrim::sim
