// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/JournalRegisters.h"

#include <array>
#include <vector>

#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/ItemAccess.h"
#include "sim/RegisterCoding.h"

namespace kavrim::sim {

std::uint8_t JournalRegisters::ReadRecords(const Layout& layout, std::uint16_t address,
                                           std::span<std::uint16_t> out) const {
    if (out.size() % layout.registersPerRecord != 0) {
        return kExceptionIllegalValue;
    }
    // The address counts records while the length counts registers. With 8 registers a record, a
    // read of 16 registers from base + 5 gives inPage 5 and count 2, which are records page_ + 5
    // and page_ + 6.
    const std::uint32_t inPage = address - layout.base;
    const auto count = static_cast<std::uint32_t>(out.size() / layout.registersPerRecord);
    if (inPage + count > layout.pageRecords) {
        return kExceptionIllegalAddress;
    }
    std::vector<std::uint8_t> images;
    // The sum is made in 64 bits, so a page near the top of the 32-bit range cannot wrap round to
    // a low, valid index.
    if (!layout.ring->CopyRecords(static_cast<std::uint64_t>(page_) + inPage, count, images)) {
        return kExceptionIllegalAddress;
    }
    const std::vector<std::uint16_t> registers = RegistersFromWireBytes(images);
    std::copy(registers.begin(), registers.end(), out.begin());
    return 0;
}

void JournalRegisters::Install(RegisterBank& bank) {
    using namespace detector;
    bank.MapInput(kJournalIndexes, kJournalIndexesRegisters,
                  [this](std::uint16_t address, std::span<std::uint16_t> out) {
                      using namespace layout::journal_index_block;
                      std::array<std::uint8_t, kSize> image{};
                      layout::StoreField(image, kEventOldest, events_.Oldest());
                      layout::StoreField(image, kEventWrite, events_.Write());
                      layout::StoreField(image, kEventCapacity, events_.Capacity());
                      layout::StoreField(image, kMeOldest, measurements_.Oldest());
                      layout::StoreField(image, kMeWrite, measurements_.Write());
                      layout::StoreField(image, kMeCapacity, measurements_.Capacity());
                      ServeImage(image, kJournalIndexes, address, out);
                      return std::uint8_t{0};
                  });
    bank.MapHolding(
        kJournalPageSelect, kJournalPageSelectRegisters,
        [this](std::uint16_t address, std::span<const std::uint16_t> values) {
            if (const std::uint8_t problem = CheckWholeItem(
                    kJournalPageSelect, kJournalPageSelectRegisters, address, values.size())) {
                return problem;
            }
            // The page is stored without comparing it to either capacity, since one value serves
            // both rings; a page too high for a ring shows up as exception 2 when its records are
            // read.
            page_ = LoadLe32(WireBytesFromRegisters(values).data());
            return std::uint8_t{0};
        });
    const Layout events{&events_, kEventRecordBase, kEventPageRecords, kEventRecordRegisters};
    const Layout measurements{&measurements_, kMeRecordBase, kMePageRecords, kMeRecordRegisters};
    for (const Layout& layout : {events, measurements}) {
        // The handler copies `layout` because the loop's list is gone once Install returns. The
        // mapped length is in records, not registers, so the range check is left to ReadRecords.
        bank.MapInput(
            layout.base, layout.pageRecords,
            [this, layout](std::uint16_t address, std::span<std::uint16_t> out) {
                return ReadRecords(layout, address, out);
            },
            RegisterBank::Reach::kHandlerDecides);
    }
}

}  // namespace kavrim::sim
