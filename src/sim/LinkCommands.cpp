// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/LinkCommands.h"

#include <string>

#include "core/base/NumberText.h"

namespace kavrim::sim {
namespace {

// "@IWSW 1" / "@IWSW 0": pass-through on or off; the answer repeats the switch.
TextAnswer SwitchPassThrough(DetectorSettings& settings, std::string_view arguments) {
    const std::string_view value = TrimSpace(arguments);
    if (value != "0" && value != "1") {
        // Refused before the setting is touched, so a bad argument leaves the switch as it was.
        return std::nullopt;
    }
    settings.passThrough = value == "1";
    return "@IASW " + std::string(value);
}

// "@MWSW <access code>,<channel>": the answer names the channel now addressed.
TextAnswer SelectChannel(DetectorSettings& settings, std::string_view arguments) {
    const std::size_t comma = arguments.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view channelText = TrimSpace(arguments.substr(comma + 1));
    const std::optional<std::int64_t> channel = ParseInteger(channelText);
    // The range is checked on the 64-bit number before it is narrowed to int, so 256 is refused
    // and the channel selected earlier stays.
    if (!channel || *channel < 0 || *channel > 255) {
        return std::nullopt;
    }
    settings.selectedChannel = static_cast<int>(*channel);
    // Built from the parsed number, not from the text received.
    return "@RASW " + std::to_string(*channel);
}

}  // namespace

// The handlers hold a reference to the settings, which must outlive every call through the table.
// Nothing is copied at registration, so the identification answer shows the address in force when
// the command arrives.
void AddLinkCommands(TextCommandTable& table, DetectorSettings& settings) {
    table.Add("IRID", [&settings](std::string_view) -> TextAnswer {
        return "@IAID " + std::to_string(settings.modbusAddress);
    });
    table.Add("IWSW", [&settings](std::string_view a) { return SwitchPassThrough(settings, a); });
    table.Add("MWSW", [&settings](std::string_view a) { return SelectChannel(settings, a); });
}

}  // namespace kavrim::sim
