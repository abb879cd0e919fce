// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/journals/JournalContent.h"

namespace kavrim {

inline constexpr std::string_view kEventJournalFileName = "evjournal.csv";
inline constexpr std::string_view kMeJournalFileName = "mejournal.csv";

// The copies are newest first; a list sorted by date ascending exports oldest first.
enum class JournalOrder { NewestFirst, OldestFirst };

// The exported files: fields separated by ";", Windows-1251, every line ending in CR LF.

// "Дата/время;Событие", then "time;message" per record.
std::string EventJournalCsv(const SensorJournalContent& content, JournalOrder order);

// "Дата/время;Канал 1;...;Канал 7;Координаты", then one line per merged row as the list shows
// it: date, each channel cell followed by ";", the coordinates.
std::string MeJournalCsv(const SensorMeJournalContent& content, bool thresholdsOnly,
                         JournalOrder order);

// Write the file whole or not at all (an old file stays as it was); false on failure.
[[nodiscard]] bool SaveEventJournalCsv(const std::filesystem::path& path,
                                       const SensorJournalContent& content, JournalOrder order);
[[nodiscard]] bool SaveMeJournalCsv(const std::filesystem::path& path,
                                    const SensorMeJournalContent& content, bool thresholdsOnly,
                                    JournalOrder order);

}  // namespace kavrim
