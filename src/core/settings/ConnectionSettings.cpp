// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ConnectionSettings.h"

#include <limits>

namespace kavrim {
namespace {

// Maps the link settings to one section of the store and back. Reading narrows the store's 64-bit
// integers through two helpers that replace a number too wide for its field with the default, so a
// damaged entry can't wrap round into a different valid-looking value.
constexpr std::string_view kSection = "Connection";

std::int32_t ReadInt32(const KeyValueStore& store, std::string_view key, std::int32_t fallback) {
    const std::int64_t value = store.ReadInteger(kSection, key, fallback);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return fallback;
    }
    return static_cast<std::int32_t>(value);
}

// 32-bit values are written unsigned; a signed form of the same bits reads the same.
std::uint32_t ReadUInt32(const KeyValueStore& store, std::string_view key, std::uint32_t fallback) {
    const std::int64_t value = store.ReadInteger(kSection, key, fallback);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::uint32_t>::max()) {
        return fallback;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

LinkSettings ReadConnectionSettings(const KeyValueStore& store) {
    LinkSettings link;
    link.type = ReadInt32(store, "Type", LinkSettings::kNone);
    link.comPort = ReadInt32(store, "ComPort", 0);
    link.comDevice = store.ReadText(kSection, "ComDevice", "");
    link.ipv4 = ReadUInt32(store, "IP", kDefaultDetectorAddress);
    link.tcpPort = ReadUInt32(store, "IpPort", kDefaultDetectorPort);
    // Any number but 0 turns it on; writing stores just 1 or 0.
    link.fastExchange = store.ReadInteger(kSection, "FastExchange", 0) != 0;
    return link;
}

void WriteConnectionSettings(KeyValueStore& store, const LinkSettings& link) {
    store.PutInteger(kSection, "Type", link.type);
    store.PutInteger(kSection, "ComPort", link.comPort);
    store.PutText(kSection, "ComDevice", link.comDevice);
    store.PutInteger(kSection, "IP", link.ipv4);
    store.PutInteger(kSection, "IpPort", link.tcpPort);
    store.PutInteger(kSection, "FastExchange", link.fastExchange ? 1 : 0);
}

}  // namespace kavrim
