// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavrim {

// Per-user protection of the passwords and keys in the settings store: authenticated
// encryption with a random 32-byte key kept in a file that only the user can read. The key file
// is made on the first protection. Protected values are kept as "enc:" and the base64 of the
// nonce followed by the sealed text. Used from one thread at a time.
class SecretProtection {
  public:
    explicit SecretProtection(std::filesystem::path keyFile);
    ~SecretProtection();
    SecretProtection(const SecretProtection&) = delete;
    SecretProtection& operator=(const SecretProtection&) = delete;

    // nullopt when no key can be read or made.
    std::optional<std::string> Protect(std::string_view plain) const;
    // A value that does not open with this user's key (no prefix, not base64, sealed with
    // another key, no key file) is taken as plain text, as it stands.
    std::string Unprotect(std::string_view stored) const;

    const std::filesystem::path& KeyFile() const { return keyFile_; }

  private:
    static constexpr std::size_t kKeySize = 32;
    using Key = std::array<unsigned char, kKeySize>;

    const Key* ExistingKey() const;
    const Key* KeyMadeIfMissing() const;

    std::filesystem::path keyFile_;
    mutable std::optional<Key> key_;
};

}  // namespace kavrim
