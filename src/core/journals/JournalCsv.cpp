// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journals/JournalCsv.h"

#include <algorithm>
#include <vector>

#include "core/base/AtomicFile.h"
#include "core/base/Cp1251.h"
#include "core/journals/EventMessages.h"
#include "core/journals/JournalTime.h"
#include "core/journals/MeJournalRows.h"

namespace kavrim {
namespace {

// Turns journal copies into CSV text and saves it. Each builder puts together the whole table in
// UTF-8, header first, lets InOrder walk the items in the wanted direction, and converts to
// Windows-1251 once at the end. The save functions pass that finished text to the atomic writer
// and return its result.
constexpr std::string_view kLineEnd = "\r\n";

// Calls write(item) for each item, in the copy's order or reversed.
template <typename Item, typename Write>
void InOrder(const std::vector<Item>& items, JournalOrder order, Write write) {
    // The vector itself is not changed: items with times 30, 20, 10 are written as 10, 20, 30 by
    // walking it backwards.
    if (order == JournalOrder::OldestFirst) {
        std::for_each(items.rbegin(), items.rend(), write);
    } else {
        std::for_each(items.begin(), items.end(), write);
    }
}

}  // namespace

std::string EventJournalCsv(const SensorJournalContent& content, JournalOrder order) {
    std::string text = "Дата/время;Событие";
    text += kLineEnd;
    InOrder(content, order, [&](const ModbusJournalRecord& record) {
        text += EventJournalTimeText(record);
        text += ';';
        text += EventJournalMessage(record);
        text += kLineEnd;
    });
    return Utf8ToCp1251(text);
}

std::string MeJournalCsv(const SensorMeJournalContent& content, bool thresholdsOnly,
                         JournalOrder order) {
    std::string text = "Дата/время";
    // The header has kMeJournalChannels columns and the row loop below writes one cell per element
    // of row.channels, so the two counts must agree for cells to stand under their headings.
    for (int channel = 1; channel <= kMeJournalChannels; ++channel) {
        text += ";Канал " + std::to_string(channel);
    }
    text += ";Координаты";
    text += kLineEnd;
    // Rows are merged in the copy's order, so that the same records share a row whichever way
    // the file runs.
    const std::vector<MeJournalRow> rows = BuildMeJournalRows(content, thresholdsOnly);
    InOrder(rows, order, [&](const MeJournalRow& row) {
        text += FormatJournalTime(row.time);
        text += ';';
        // An empty cell still gets its separator. With seven channels and a reading on channel 2
        // only, the line is "date;;cell;;;;;;coordinates".
        for (const std::string& cell : row.channels) {
            text += cell;
            text += ';';
        }
        text += row.coordinates;
        text += kLineEnd;
    });
    return Utf8ToCp1251(text);
}

bool SaveEventJournalCsv(const std::filesystem::path& path, const SensorJournalContent& content,
                         JournalOrder order) {
    return WriteFileAtomically(path, EventJournalCsv(content, order));
}

bool SaveMeJournalCsv(const std::filesystem::path& path, const SensorMeJournalContent& content,
                      bool thresholdsOnly, JournalOrder order) {
    return WriteFileAtomically(path, MeJournalCsv(content, thresholdsOnly, order));
}

}  // namespace kavrim
