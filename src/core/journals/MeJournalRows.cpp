// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journals/MeJournalRows.h"

#include "core/base/NumberText.h"
#include "core/sensors/ConcentrationFormat.h"
#include "core/sensors/Units.h"

namespace kavrim {
namespace {

// Upper marks first, then the lower ones: "П2", "П1", each followed by "П2(вн)" or "П1(вн)".
std::string MarkText(std::uint32_t marks) {
    std::string text;
    // Mark 2 hides mark 1 of the same direction, while the two directions add up: kUpper1 with
    // kUpper2 gives "П2", kUpper1 with kLower2 gives "П1П2(вн)".
    if ((marks & me_journal::kUpper2) != 0) {
        text += "П2";
    } else if ((marks & me_journal::kUpper1) != 0) {
        text += "П1";
    }
    if ((marks & me_journal::kLower2) != 0) {
        text += "П2(вн)";
    } else if ((marks & me_journal::kLower1) != 0) {
        text += "П1(вн)";
    }
    return text;
}

}  // namespace

std::string MeJournalChannelCell(const ModbusMeJournalRecord& record, int slot,
                                 bool thresholdsOnly) {
    const std::optional<float> reading = me_journal::Reading(record, slot);
    const std::uint32_t marks = me_journal::ThresholdMarks(record, slot);
    // The marks of a slot without a reading are ignored. With thresholdsOnly each slot is judged
    // by itself, so an unmarked slot stays empty even if another slot of the record has a mark.
    if (!reading || (thresholdsOnly && marks == 0)) {
        return {};
    }
    std::string cell = FormatConcentration(*reading);
    cell += ' ';
    cell += UnitDisplayText(me_journal::SlotUnitCode(record, slot));
    if (marks != 0) {
        cell += ' ';
        cell += MarkText(marks);
    }
    return cell;
}

std::string MeJournalCoordinatesCell(const ModbusMeJournalRecord& record) {
    return FormatPosition(record.latitude, record.longitude,
                          me_journal::PositionFromGlonass(record));
}

bool MeJournalRowBuilder::Add(const ModbusMeJournalRecord& record) {
    // Only the last row is compared, so records merge when they follow one another with the same
    // time; the same time met again later starts a new row.
    const bool newRow = rows_.empty() || rows_.back().time != record.time;
    if (newRow) {
        rows_.emplace_back();
        rows_.back().time = record.time;
    }
    // Taken after emplace_back, which may move the rows and leave an earlier reference dangling.
    MeJournalRow& row = rows_.back();
    for (int slot = 0; slot < ModbusMeJournalRecord::kSlots; ++slot) {
        const int channel = me_journal::ChannelOfSlot(record, slot);
        // Slot 3 of a record for channels 5-8 has index 7, which a table of seven channels has no
        // column for.
        if (channel < kMeJournalChannels) {
            // Replaces what the cell held, even with an empty text, so of two records for the same
            // channels and time the later one wins.
            row.channels[static_cast<std::size_t>(channel)] =
                MeJournalChannelCell(record, slot, thresholdsOnly_);
        }
    }
    // A merged row shows the position of the record added last.
    row.coordinates = MeJournalCoordinatesCell(record);
    // True means a row was appended, false that the last row was changed in place.
    return newRow;
}

std::vector<MeJournalRow> BuildMeJournalRows(const std::vector<ModbusMeJournalRecord>& records,
                                             bool thresholdsOnly) {
    MeJournalRowBuilder builder(thresholdsOnly);
    // Records are not filtered here: one whose cells all come out empty still makes a row with its
    // time and coordinates.
    for (const ModbusMeJournalRecord& record : records) {
        builder.Add(record);
    }
    return builder.TakeRows();
}

}  // namespace kavrim
