// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/base/IniFile.h"
#include "core/settings/KeyValueStore.h"
#include "core/settings/ParameterProfile.h"

namespace kavrim {

// The values of a parameter profile file ("profile.ini"), which is exchanged between users and
// machines: passwords and keys are plain text, and numbers are read as their leading digits,
// as the private-profile rules read them.
class ProfileFileValues final : public KeyValueStore {
  public:
    explicit ProfileFileValues(IniFile& ini) : ini_(ini) {}

    std::optional<std::int64_t> FindInteger(std::string_view section,
                                            std::string_view key) const override;
    std::optional<std::string> FindText(std::string_view section,
                                        std::string_view key) const override;
    std::optional<std::string> FindSecret(std::string_view section,
                                          std::string_view key) const override;
    void PutInteger(std::string_view section, std::string_view key, std::int64_t value) override;
    void PutText(std::string_view section, std::string_view key, std::string_view value) override;
    void PutSecret(std::string_view section, std::string_view key, std::string_view value) override;

  private:
    IniFile& ini_;
};

// A profile file larger than this is no profile.
inline constexpr std::uintmax_t kMaxProfileFileBytes = 1 << 20;

// A file that is missing, unreadable or larger than kMaxProfileFileBytes gives the defaults.
ParameterProfile LoadProfileFile(const std::filesystem::path& path);
// Writes every profile key into the file, keeping whatever else it holds, and replaces it in one
// step; false when it cannot be written.
[[nodiscard]] bool SaveProfileFile(const std::filesystem::path& path,
                                   const ParameterProfile& profile);

}  // namespace kavrim
