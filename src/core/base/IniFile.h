// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/AtomicFile.h"

namespace kavrim {

// An INI text with the private-profile rules: section and key names compare without regard to
// case, the first match wins, values are trimmed, and writing a key keeps the rest of the text
// as it was. Holds the text in memory; Load and Save move it to and from a file.
class IniFile {
  public:
    IniFile() = default;
    explicit IniFile(std::string_view text) { Parse(text); }

    // A file that is missing or unreadable loads as empty (every key then takes its default);
    // so does one larger than `maxBytes`, of which no more than that is read.
    static constexpr std::uintmax_t kNoSizeLimit = UINTMAX_MAX;
    static IniFile Load(const std::filesystem::path& path, std::uintmax_t maxBytes = kNoSizeLimit);
    // Replaces the file in one step (see WriteFileAtomically); false when it cannot be written.
    [[nodiscard]] bool Save(const std::filesystem::path& path,
                            FileAccess access = FileAccess::kShared) const;

    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;

    // Replaces the first occurrence of the key in the first matching section, or adds it at the
    // end of that section, or adds the section at the end of the text.
    void Write(std::string_view section, std::string_view key, std::string_view value);
    void WriteInt(std::string_view section, std::string_view key, std::int64_t value);

    std::string Text() const;
    bool HasSection(std::string_view section) const;

  private:
    void Parse(std::string_view text);
    // Line index of the section header, or npos.
    std::size_t FindSection(std::string_view section) const;
    // Line index of the key within the section that starts at `header`, or npos.
    std::size_t FindKey(std::size_t header, std::string_view key) const;
    std::size_t SectionEnd(std::size_t header) const;

    std::vector<std::string> lines_;
};

}  // namespace kavrim
