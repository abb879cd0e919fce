// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "core/base/IniFile.h"
#include "core/settings/KeyValueStore.h"
#include "core/settings/SecretProtection.h"

namespace kavrim {

// The user's own settings: an INI file, by default $XDG_CONFIG_HOME/Kavrim/kavrim-setup.ini
// (~/.config when the variable is not set), with the key that protects its passwords and keys
// beside it ("kavrim-setup.key"). A file that is missing, unreadable or damaged reads as empty,
// so every value takes its default. Writes change the store in memory; Save replaces the file.
// Used from one thread at a time.
class SettingsStore final : public KeyValueStore {
  public:
    SettingsStore();
    explicit SettingsStore(std::filesystem::path settingsFile);

    static std::filesystem::path DefaultSettingsPath();
    static std::filesystem::path KeyFileFor(const std::filesystem::path& settingsFile);

    const std::filesystem::path& FilePath() const { return file_; }

    // Makes the folder when needed and replaces the file in one step; false when it cannot be
    // written (the old file then stays as it was).
    [[nodiscard]] bool Save() const;

    // Numbers must be whole numbers: anything else in the file reads as missing.
    std::optional<std::int64_t> FindInteger(std::string_view section,
                                            std::string_view key) const override;
    std::optional<std::string> FindText(std::string_view section,
                                        std::string_view key) const override;
    std::optional<std::string> FindSecret(std::string_view section,
                                          std::string_view key) const override;
    void PutInteger(std::string_view section, std::string_view key, std::int64_t value) override;
    void PutText(std::string_view section, std::string_view key, std::string_view value) override;
    // Stored protected. When no key can be read or made the value is not written at all, so a
    // password never lands in the file as plain text.
    void PutSecret(std::string_view section, std::string_view key, std::string_view value) override;

  private:
    std::filesystem::path file_;
    IniFile ini_;
    SecretProtection secrets_;
};

}  // namespace kavrim
