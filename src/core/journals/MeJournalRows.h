// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/journals/JournalRecords.h"

namespace kavrim {

// The measurement journal shows channels 1-7; the eighth slot a detector stores is not shown.
inline constexpr int kMeJournalChannels = 7;

// One channel slot as a cell: the reading, a space and its unit, then a space and the threshold
// marks if any ("12.5 мг/м3 П2П1(вн)"). Empty without a reading, and with thresholdsOnly also
// without a mark.
std::string MeJournalChannelCell(const ModbusMeJournalRecord& record, int slot,
                                 bool thresholdsOnly);

// "55.750000, 37.619999", with " (ГЛОНАСС)" after it when the satellite system says so; empty
// unless both coordinates are there.
std::string MeJournalCoordinatesCell(const ModbusMeJournalRecord& record);

// One shown instant: the records of equal time merged.
struct MeJournalRow {
    std::uint32_t time = 0;
    std::array<std::string, kMeJournalChannels> channels;
    std::string coordinates;
};

// Builds rows from records in the order given (the copy's, newest first), as the list and the
// export show them: a record whose time equals the last row's goes into that row, any other
// starts a new row. Each record writes the cells of the channels it holds and the coordinates
// (the last record written into a row decides them).
class MeJournalRowBuilder {
  public:
    explicit MeJournalRowBuilder(bool thresholdsOnly) : thresholdsOnly_(thresholdsOnly) {}

    // True when the record started a new row.
    bool Add(const ModbusMeJournalRecord& record);

    const std::vector<MeJournalRow>& Rows() const { return rows_; }
    std::vector<MeJournalRow> TakeRows() { return std::move(rows_); }

  private:
    bool thresholdsOnly_;
    std::vector<MeJournalRow> rows_;
};

std::vector<MeJournalRow> BuildMeJournalRows(const std::vector<ModbusMeJournalRecord>& records,
                                             bool thresholdsOnly);

}  // namespace kavrim
