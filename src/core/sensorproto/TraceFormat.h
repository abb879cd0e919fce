// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/modbus/LinkObserver.h"

namespace kavrim {

// The register request a Modbus frame carries, as far as a trace needs it.
struct TracedRequest {
    std::uint8_t function = 0;
    std::uint16_t address = 0;
};

// The request in a frame the master sent; nothing when the frame is too short to tell.
std::optional<TracedRequest> TracedRequestOf(LinkFraming framing, const std::uint8_t* bytes,
                                             std::size_t count);

// The bytes of a frame or line as they may stand in a trace: what a person must not read there
// is replaced by '*' bytes. That is the access code of a text command (as in the exchange log),
// the device password in a write to the access register, and the passwords and keys of the
// communication and LoRaWAN blocks in writes and in the answers to their reads. `request` is the
// frame's own request when sent, and the request it answers when received.
std::vector<std::uint8_t> MaskedForTrace(LinkFraming framing, bool sent,
                                         const std::optional<TracedRequest>& request,
                                         const std::uint8_t* bytes, std::size_t count);

// One trace line without its line end:
// "YYYY-MM-DD HH:MM:SS.mmm -> RTU  01 04 31 16 00 08 9E 6C  |..1.....|"; "->" is sent, "<-"
// received; the framing is "RTU", "TCP" or "text"; the text shows printable ASCII as it is,
// Windows-1251 letters as UTF-8 and every other byte as '.'.
std::string FormatTraceLine(const std::timespec& when, bool sent, LinkFraming framing,
                            const std::vector<std::uint8_t>& bytes);

}  // namespace kavrim
