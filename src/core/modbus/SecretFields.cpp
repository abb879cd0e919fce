// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/SecretFields.h"

#include <algorithm>
#include <array>

namespace kavrim {
namespace {

constexpr std::array<std::string_view, 4> kSecretKeys = {"WiFiPass", "MqttPassword", "LoRaAppKey",
                                                         "LoRaNwkKey"};

}  // namespace

bool IsSecretBlockField(std::string_view key) {
    return std::find(kSecretKeys.begin(), kSecretKeys.end(), key) != kSecretKeys.end();
}

}  // namespace kavrim
