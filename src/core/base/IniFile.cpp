// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/IniFile.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "core/base/AtomicFile.h"
#include "core/base/NumberText.h"

namespace kavrim {
namespace {

// No line can have this index, while 0 is an ordinary header position and so cannot mean "not
// found".
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Only A to Z are folded; other bytes, such as those of UTF-8 letters, must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The name of a "[section]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view trimmed = TrimSpace(line);
    if (trimmed.size() < 2 || trimmed.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // Text after the bracket is ignored: "[ Main ] ; x" has its "]" at 7, so six characters are
    // taken and trimmed to "Main".
    return TrimSpace(trimmed.substr(1, close - 1));
}

// Splits "key = value"; nullopt for comments and lines without "=".
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
    const std::string_view trimmed = TrimSpace(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') {
        return std::nullopt;
    }
    // The first "=" splits the line, so "a=b=c" gives the key "a" and the value "b=c".
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return std::make_pair(TrimSpace(trimmed.substr(0, equals)),
                          TrimSpace(trimmed.substr(equals + 1)));
}

}  // namespace

IniFile IniFile::Load(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return IniFile();
    }
    if (maxBytes == kNoSizeLimit) {
        std::ostringstream content;
        content << in.rdbuf();
        return IniFile(content.str());
    }
    // One byte past the limit tells a file that is too large, whatever its kind (a pipe or a
    // device has no size to ask for).
    std::string content;
    char buffer[4096];
    while (in && content.size() <= maxBytes) {
        in.read(buffer, sizeof buffer);
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return content.size() > maxBytes ? IniFile() : IniFile(content);
}

bool IniFile::Save(const std::filesystem::path& path, FileAccess access) const {
    return WriteFileAtomically(path, Text(), access);
}

void IniFile::Parse(std::string_view text) {
    lines_.clear();
    std::size_t start = 0;
    // A final line break adds no empty line: "a\r\nb\r\n" gives two lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines_.emplace_back(line);
        start = end + 1;
    }
}

// Every line gets CR LF, so a text read with bare LF, or without a final line break, changes in
// that respect when saved.
std::string IniFile::Text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::size_t IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (name && EqualNoCase(*name, section)) {
            return i;
        }
    }
    return kNone;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !SectionName(lines_[i])) {
        ++i;
    }
    return i;
}

// `header` must be a real index: kNone + 1 wraps to 0 and would search the lines before the first
// section. Callers check for it first.
std::size_t IniFile::FindKey(std::size_t header, std::string_view key) const {
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto pair = KeyValue(lines_[i]);
        if (pair && EqualNoCase(pair->first, key)) {
            return i;
        }
    }
    return kNone;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == kNone) {
        return std::nullopt;
    }
    const std::size_t line = FindKey(header, key);
    if (line == kNone) {
        return std::nullopt;
    }
    // FindKey has already split this line successfully, so the optional holds a pair. "key="
    // yields an empty string, which counts as present, so ReadString does not use its fallback.
    return std::string(KeyValue(lines_[line])->second);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    const auto value = Read(section, key);
    return value ? *value : std::string(fallback);
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    const std::size_t header = FindSection(section);
    if (header == kNone) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(line));
        return;
    }
    const std::size_t existing = FindKey(header, key);
    if (existing != kNone) {
        // The whole line is replaced, so its old spacing and the old case of the key go too.
        lines_[existing] = std::move(line);
        return;
    }
    // After the section's last non-empty line, so a blank line before the next section stays.
    std::size_t insert = SectionEnd(header);
    // With "[A]", "a=1", "" and "[B]" at 0 to 3, insert moves from 3 to 2 and the blank line ends
    // up below the new key. Stopping at header + 1 keeps the key under its header.
    while (insert > header + 1 && TrimSpace(lines_[insert - 1]).empty()) {
        --insert;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), std::move(line));
}

void IniFile::WriteInt(std::string_view section, std::string_view key, std::int64_t value) {
    Write(section, key, std::to_string(value));
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section) != kNone;
}

}  // namespace kavrim
