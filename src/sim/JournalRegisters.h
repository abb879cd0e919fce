// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "sim/JournalRing.h"
#include "sim/RegisterBank.h"

namespace kavrim::sim {

// How the tool reaches the two journals:
//
//   0x4000      index block: oldest, write position and capacity of the event journal, then of
//               the measurement journal (little-endian 32-bit each); read
//   0x4002      page select: the index of the first record of the page (little-endian 32-bit);
//               written, not protected (reading a journal needs no password)
//   0x4004 + i  event record page + i, 8 registers each; a read of k records asks for 8k
//               registers from record i of the page (a page holds 12288 records)
//   0x7004 + i  measurement record page + i, 16 registers each (32768 records a page)
//
// One page select serves both journals. A record read that is not a whole number of records is
// answered with exception 3; one that runs past the page or past the journal's capacity with
// exception 2.
class JournalRegisters {
  public:
    JournalRegisters(const JournalRing& events, const JournalRing& measurements)
        : events_(events), measurements_(measurements) {}

    std::uint32_t Page() const { return page_; }

    void Install(RegisterBank& bank);

  private:
    struct Layout {
        const JournalRing* ring;
        std::uint16_t base;
        std::uint32_t pageRecords;
        std::uint16_t registersPerRecord;
    };

    std::uint8_t ReadRecords(const Layout& layout, std::uint16_t address,
                             std::span<std::uint16_t> out) const;

    const JournalRing& events_;
    const JournalRing& measurements_;
    std::uint32_t page_ = 0;
};

}  // namespace kavrim::sim
