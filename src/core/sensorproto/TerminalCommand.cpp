// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/TerminalCommand.h"

#include "core/base/AtomicFile.h"
#include "core/base/Cp1251.h"
#include "core/base/NumberText.h"

namespace kavrim {

std::string TerminalCommandToSend(std::string_view typed) {
    const std::string_view command = TrimSpace(typed);
    if (command.empty()) {
        return {};
    }
    return command.starts_with('@') ? std::string(command) : "@" + std::string(command);
}

void TerminalHistory::Add(std::string command) {
    entries_.insert(entries_.begin(), std::move(command));
    position_ = 0;
}

void TerminalHistory::Older() {
    // The position counts from 1 for entries, so it may equal the size: with three commands it
    // stops at 3, which shows entries_[2].
    if (position_ < entries_.size()) {
        ++position_;
    }
}

void TerminalHistory::Newer() {
    if (position_ > 0) {
        --position_;
    }
}

std::string TerminalHistory::Shown() const {
    if (position_ == 0) {
        return {};
    }
    std::string_view entry = entries_[position_ - 1];
    if (entry.starts_with('@')) {
        entry.remove_prefix(1);
    }
    return std::string(entry);
}

std::string TerminalLogCsv(const SensorTerminalLog& log) {
    // Only the heading needs converting; the records already hold link bytes.
    std::string text = Utf8ToCp1251("Отправлено;Принято") + "\r\n";
    for (const SensorTerminalLogRecord& record : log) {
        text += record.sent + ";" + record.received + "\r\n";
    }
    return text;
}

bool SaveTerminalLogCsv(const std::filesystem::path& path, const SensorTerminalLog& log) {
    return WriteFileAtomically(path, TerminalLogCsv(log));
}

}  // namespace kavrim
