// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavrim {

// Values by section and key: the settings store, or a parameter profile file. Both hold the
// same sections and keys; they differ in how passwords and keys are kept (protected in the
// settings store, as plain text in a profile file) and in how strictly numbers are read.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // nullopt when the key is missing or holds no usable number.
    virtual std::optional<std::int64_t> FindInteger(std::string_view section,
                                                    std::string_view key) const = 0;
    virtual std::optional<std::string> FindText(std::string_view section,
                                                std::string_view key) const = 0;
    // A password or key, unprotected.
    virtual std::optional<std::string> FindSecret(std::string_view section,
                                                  std::string_view key) const = 0;

    virtual void PutInteger(std::string_view section, std::string_view key, std::int64_t value) = 0;
    virtual void PutText(std::string_view section, std::string_view key,
                         std::string_view value) = 0;
    virtual void PutSecret(std::string_view section, std::string_view key,
                           std::string_view value) = 0;

    std::int64_t ReadInteger(std::string_view section, std::string_view key,
                             std::int64_t fallback) const {
        return FindInteger(section, key).value_or(fallback);
    }
    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view fallback) const {
        auto value = FindText(section, key);
        return value ? std::move(*value) : std::string(fallback);
    }
    std::string ReadSecret(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
        auto value = FindSecret(section, key);
        return value ? std::move(*value) : std::string(fallback);
    }

  protected:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = default;
    KeyValueStore& operator=(const KeyValueStore&) = default;
};

}  // namespace kavrim
