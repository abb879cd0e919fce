// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DefaultLink.h"

#include <cstdlib>

#include "cli/LinkOpener.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/transport/ModbusComConnector.h"

namespace kavrim::cli {
namespace {

std::string DottedIpv4(std::uint32_t ipv4) {
    return std::to_string(ipv4 >> 24) + "." + std::to_string(ipv4 >> 16 & 0xFF) + "." +
           std::to_string(ipv4 >> 8 & 0xFF) + "." + std::to_string(ipv4 & 0xFF);
}

// The desktop tool's link, when its settings name a usable one.
bool FromSettings(LinkOptions& link) {
    const SettingsStore store;
    const LinkSettings settings = ReadConnectionSettings(store);
    if (!settings.IsUsable()) {
        return false;
    }
    const std::string where = "[Connection] of " + store.FilePath().string();
    if (settings.type == LinkSettings::kSerial) {
        link.kind = LinkOptions::Kind::kSerial;
        // A stored device path wins; the port number is translated to a path only when there is
        // none.
        link.device = settings.comDevice.empty()
                          ? ModbusComConnector::DevicePathForPort(settings.comPort)
                          : settings.comDevice;
    } else if (settings.type == LinkSettings::kTcp) {
        link.kind = LinkOptions::Kind::kTcp;
        link.host = DottedIpv4(settings.ipv4);
        link.port = static_cast<std::uint16_t>(settings.tcpPort);
    } else {
        return false;
    }
    // The settings can switch fast reading on but not off, so --fast from the command line holds.
    link.fast = link.fast || settings.fastExchange;
    link.origin = where;
    return true;
}

// Treats whatever is not serial as TCP, so kNone must be ruled out first, as DescribeLinkChoice
// does.
std::string Describe(const LinkOptions& link) {
    if (link.kind == LinkOptions::Kind::kSerial) {
        return "serial " + link.device;
    }
    return "tcp " + TcpEndpointText(link);
}

}  // namespace

// A link already chosen on the command line passes through untouched.
bool ChooseDefaultLink(LinkOptions& link, std::string& error) {
    if (link.kind == LinkOptions::Kind::kNone) {
        // A variable set to an empty text counts as unset.
        if (const char* text = std::getenv("KAVRIM_LINK"); text != nullptr && *text != '\0') {
            // Parsed into a fresh object, so a bad text leaves `link` as it was; --fast is carried
            // over by hand.
            LinkOptions chosen;
            chosen.fast = link.fast;
            if (!ParseLinkText(text, chosen)) {
                error = "KAVRIM_LINK takes tcp:HOST[:PORT] or serial:DEVICE, not '" +
                        std::string(text) + "'";
                return false;
            }
            chosen.origin = "KAVRIM_LINK";
            link = chosen;
        } else {
            FromSettings(link);
        }
    }
    return true;
}

// Meant for after ChooseDefaultLink: before it, kNone does not yet mean that the defaults were
// tried.
std::string DescribeLinkChoice(const LinkOptions& link) {
    if (link.kind == LinkOptions::Kind::kNone) {
        return "no link: no --tcp or --serial, no KAVRIM_LINK, and no usable [Connection] in " +
               SettingsStore::DefaultSettingsPath().string();
    }
    return "link " + Describe(link) + " (from " + link.origin + ")";
}

}  // namespace kavrim::cli
