// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ProfileFile.h"

#include "core/base/NumberText.h"
#include "core/settings/ProfileIo.h"
#include "core/settings/SingleLineValue.h"

namespace kavrim {

// Lets the shared profile reader and writer work on an INI file by presenting it as a key-value
// store. Loading parses the file, wraps it in ProfileFileValues and hands that to
// ReadParameterProfile; saving goes through WriteParameterProfile and then writes the file out.
// The adapter holds a reference, so the IniFile must outlive it.
std::optional<std::int64_t> ProfileFileValues::FindInteger(std::string_view section,
                                                           std::string_view key) const {
    const auto text = ini_.Read(section, key);
    // nullopt stands for a missing key and lets the caller's default apply; a key that is present
    // goes through LeadingInteger whatever its text is.
    return text ? std::optional<std::int64_t>(LeadingInteger(*text)) : std::nullopt;
}

std::optional<std::string> ProfileFileValues::FindText(std::string_view section,
                                                       std::string_view key) const {
    return ini_.Read(section, key);
}

std::optional<std::string> ProfileFileValues::FindSecret(std::string_view section,
                                                         std::string_view key) const {
    return ini_.Read(section, key);
}

void ProfileFileValues::PutInteger(std::string_view section, std::string_view key,
                                   std::int64_t value) {
    ini_.WriteInt(section, key, value);
}

void ProfileFileValues::PutText(std::string_view section, std::string_view key,
                                std::string_view value) {
    // An INI value ends with its line, so the text goes through SingleLineValue before it is
    // written.
    ini_.Write(section, key, SingleLineValue(value));
}

void ProfileFileValues::PutSecret(std::string_view section, std::string_view key,
                                  std::string_view value) {
    // Going through PutText gives secrets the same single-line treatment as other texts.
    PutText(section, key, value);
}

ParameterProfile LoadProfileFile(const std::filesystem::path& path) {
    IniFile ini = IniFile::Load(path, kMaxProfileFileBytes);
    return ReadParameterProfile(ProfileFileValues(ini));
}

bool SaveProfileFile(const std::filesystem::path& path, const ParameterProfile& profile) {
    IniFile ini = IniFile::Load(path);
    ProfileFileValues values(ini);
    WriteParameterProfile(values, profile);
    // The file format keeps the passwords and keys in clear.
    return ini.Save(path, FileAccess::kPrivate);
}

}  // namespace kavrim
