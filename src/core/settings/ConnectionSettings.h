// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/records/LinkSettings.h"
#include "core/settings/KeyValueStore.h"

namespace kavrim {

// Section "Connection" of the settings store: how to reach the detector. Missing values take
// the defaults: no link chosen, COM port 0, 192.168.4.100, port 502, no device path, fixed
// pacing.
inline constexpr std::uint32_t kDefaultDetectorAddress = 0xC0A80464;  // 192.168.4.100
inline constexpr std::uint32_t kDefaultDetectorPort = 502;

LinkSettings ReadConnectionSettings(const KeyValueStore& store);
void WriteConnectionSettings(KeyValueStore& store, const LinkSettings& link);

}  // namespace kavrim
