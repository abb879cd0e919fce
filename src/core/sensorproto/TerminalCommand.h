// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/sensorproto/SensorTerminalLog.h"

namespace kavrim {

// The terminal page's command as it goes out: trimmed at both ends, with "@" put in front unless
// it starts with one; empty when nothing but white space was typed.
std::string TerminalCommandToSend(std::string_view typed);

// The commands sent from the terminal page, newest first, walked with the up and down arrows.
// Position 0 is the empty edit; n shows the n-th newest command.
class TerminalHistory {
  public:
    // A command sent: it becomes the newest, and the walk starts over.
    void Add(std::string command);
    // Up: one older, unless the oldest is shown; down: one newer, down to the empty edit.
    void Older();
    void Newer();
    void Restart() { position_ = 0; }

    std::size_t Position() const { return position_; }
    std::size_t Size() const { return entries_.size(); }
    // What the command edit shows at the position: the command without its leading "@", or an
    // empty text at position 0.
    std::string Shown() const;

  private:
    std::vector<std::string> entries_;  // newest first
    std::size_t position_ = 0;
};

inline constexpr std::string_view kTerminalLogFileName = "tlog.csv";

// The saved terminal log: "Отправлено;Принято", then "sent;received" per record, oldest first,
// Windows-1251, every line ending in CR LF. The texts are the link's bytes, written as they are.
std::string TerminalLogCsv(const SensorTerminalLog& log);
// Writes the file whole or not at all (an old file stays as it was); false on failure.
[[nodiscard]] bool SaveTerminalLogCsv(const std::filesystem::path& path,
                                      const SensorTerminalLog& log);

}  // namespace kavrim
