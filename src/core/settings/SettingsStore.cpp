// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsStore.h"

#include <system_error>

#include "core/base/NumberText.h"
#include "core/base/UserFolders.h"
#include "core/settings/SingleLineValue.h"

namespace kavrim {

// Keeps the settings in an IniFile in memory and passes passwords through SecretProtection on
// their way in and out. The Find methods read that copy and the Put methods change it; nothing
// reaches the disk until Save is called, so changes not saved are lost with the object.
SettingsStore::SettingsStore() : SettingsStore(DefaultSettingsPath()) {}

// Members are initialised in the order of their declaration: file_ takes over the path first, and
// the other two are then built from it. Declaring file_ later would have them read an empty path.
SettingsStore::SettingsStore(std::filesystem::path settingsFile)
    : file_(std::move(settingsFile)), ini_(IniFile::Load(file_)), secrets_(KeyFileFor(file_)) {}

std::filesystem::path SettingsStore::DefaultSettingsPath() {
    return UserConfigFolder() / "Kavrim" / "kavrim-setup.ini";
}

std::filesystem::path SettingsStore::KeyFileFor(const std::filesystem::path& settingsFile) {
    // Settings files in one folder that differ only in their extension share one key file.
    std::filesystem::path key = settingsFile;
    key.replace_extension(".key");
    return key;
}

bool SettingsStore::Save() const {
    const std::filesystem::path folder = file_.parent_path();
    // The folder and the file hold protected passwords and their key: the user's only.
    if (!folder.empty()) {
        MakePrivateFolders(folder);
    }
    return ini_.Save(file_, FileAccess::kPrivate);
}

std::optional<std::int64_t> SettingsStore::FindInteger(std::string_view section,
                                                       std::string_view key) const {
    const auto text = ini_.Read(section, key);
    // A missing key and a text that is not a whole number both come back as nullopt, so the caller
    // cannot tell them apart.
    return text ? ParseInteger(*text) : std::nullopt;
}

std::optional<std::string> SettingsStore::FindText(std::string_view section,
                                                   std::string_view key) const {
    return ini_.Read(section, key);
}

std::optional<std::string> SettingsStore::FindSecret(std::string_view section,
                                                     std::string_view key) const {
    const auto stored = ini_.Read(section, key);
    if (!stored) {
        return std::nullopt;
    }
    return secrets_.Unprotect(*stored);
}

void SettingsStore::PutInteger(std::string_view section, std::string_view key, std::int64_t value) {
    ini_.WriteInt(section, key, value);
}

void SettingsStore::PutText(std::string_view section, std::string_view key,
                            std::string_view value) {
    ini_.Write(section, key, SingleLineValue(value));
}

void SettingsStore::PutSecret(std::string_view section, std::string_view key,
                              std::string_view value) {
    // When protection fails, a value stored earlier under the same key stays in place.
    if (const auto protectedValue = secrets_.Protect(value)) {
        ini_.Write(section, key, *protectedValue);
    }
}

}  // namespace kavrim
