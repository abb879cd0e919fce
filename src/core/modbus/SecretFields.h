// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kavrim {

// Block fields that hold passwords and keys (WiFi and MQTT passwords, LoRaWAN keys): never shown,
// logged or traced unless the user asks for them.
bool IsSecretBlockField(std::string_view key);

}  // namespace kavrim
