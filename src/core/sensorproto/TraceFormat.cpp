// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/TraceFormat.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "core/base/Cp1251.h"
#include "core/base/LogSinks.h"
#include "core/modbus/DetectorBlocks.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"
#include "core/modbus/SecretFields.h"
#include "core/sensorproto/ExchangeLogFormat.h"

namespace kavrim {
namespace {

constexpr std::uint8_t kMask = '*';
// Where the PDU starts: after the unit in RTU, after the MBAP header in Modbus TCP.
constexpr std::size_t kRtuPdu = 1;
// The header is 2 bytes each of transaction, protocol and length, then 1 byte of unit, so 7 in
// all.
constexpr std::size_t kTcpPdu = 7;
// Within the PDU: the data of a function 16 request, and of a function 4 answer.
constexpr std::size_t kWriteData = 6;
// One byte of function code and one of byte count stand before the registers.
constexpr std::size_t kReadAnswerData = 2;
// The access register's image: a 16-bit lock word, then the password.
constexpr std::size_t kAccessPasswordOffset = 2;
constexpr std::size_t kAccessPasswordSize = 8;

// The offset counts from the start of the block's image, not of the frame; MaskRanges adds the
// frame part.
struct ByteRange {
    std::size_t offset;
    std::size_t size;
};

// The secret ranges within the image of the block that starts at `address`.
std::vector<ByteRange> SecretRanges(std::uint16_t address) {
    // Stays empty for an address that is not one of the known blocks, which then yields no ranges.
    // Only an exact match with the block's start address counts.
    std::span<const BlockField> fields;
    if (address == detector::kCommunicationBlock) {
        fields = kCommunicationBlockFields;
    } else if (address == detector::kLoRaWanBlock) {
        fields = kLoRaWanBlockFields;
    } else if (address == detector::kAccess) {
        return {{kAccessPasswordOffset, kAccessPasswordSize}};
    }
    std::vector<ByteRange> ranges;
    for (const BlockField& field : fields) {
        if (IsSecretBlockField(field.key)) {
            ranges.push_back({field.offset, field.size});
        }
    }
    return ranges;
}

void MaskRanges(std::vector<std::uint8_t>& bytes, std::size_t dataStart,
                const std::vector<ByteRange>& ranges) {
    for (const ByteRange& range : ranges) {
        // Both ends are clamped to the frame, so a short frame is masked as far as it goes and a
        // range wholly past the end fills nothing. For an RTU write to the access register the
        // data starts at 1 + 6 = 7, and the password covers bytes 9 up to, but not including, 17.
        const std::size_t begin = std::min(bytes.size(), dataStart + range.offset);
        const std::size_t end = std::min(bytes.size(), begin + range.size);
        std::fill(bytes.begin() + static_cast<long>(begin), bytes.begin() + static_cast<long>(end),
                  kMask);
    }
}

std::vector<std::uint8_t> MaskedTextLine(const std::uint8_t* bytes, std::size_t count) {
    std::string_view line(reinterpret_cast<const char*>(bytes), count);
    std::string_view end;
    // The line end is set aside so that MaskAccessCode sees the bare command, and is put back
    // afterwards. The view in end still points at the original bytes, so shortening line does not
    // affect it.
    if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") {
        end = line.substr(line.size() - 2);
        line.remove_suffix(2);
    }
    std::string masked = MaskAccessCode(line);
    masked += end;
    return std::vector<std::uint8_t>(masked.begin(), masked.end());
}

void AppendText(std::string& text, const std::vector<std::uint8_t>& bytes) {
    for (const std::uint8_t byte : bytes) {
        // 0x7F is a control character and so falls outside the printable range.
        if (byte >= 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else if (byte >= 0xC0 || byte == 0xA8 || byte == 0xB8) {
            // The letters of Windows-1251 (with Ё and ё), the rest of its upper half is noise.
            text += Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        } else {
            text += '.';
        }
    }
}

}  // namespace

std::optional<TracedRequest> TracedRequestOf(LinkFraming framing, const std::uint8_t* bytes,
                                             std::size_t count) {
    if (framing == LinkFraming::kText) {
        return std::nullopt;
    }
    const std::size_t pdu = framing == LinkFraming::kRtu ? kRtuPdu : kTcpPdu;
    // Three bytes are needed from the PDU on, the function and both address bytes, so the shortest
    // usable frame has 4 bytes in RTU and 10 in TCP.
    if (count < pdu + 3) {
        return std::nullopt;
    }
    // Modbus sends the high address byte first: 31 16 gives 0x3116.
    return TracedRequest{bytes[pdu],
                         static_cast<std::uint16_t>(bytes[pdu + 1] << 8 | bytes[pdu + 2])};
}

std::vector<std::uint8_t> MaskedForTrace(LinkFraming framing, bool sent,
                                         const std::optional<TracedRequest>& request,
                                         const std::uint8_t* bytes, std::size_t count) {
    if (framing == LinkFraming::kText) {
        return sent ? MaskedTextLine(bytes, count)
                    : std::vector<std::uint8_t>(bytes, bytes + count);
    }
    std::vector<std::uint8_t> masked(bytes, bytes + count);
    if (!request) {
        return masked;
    }
    const std::size_t pdu = framing == LinkFraming::kRtu ? kRtuPdu : kTcpPdu;
    if (sent && request->function == modbus::kWriteMultipleRegisters) {
        // A write carries its values in the request itself, so only the sent frame is masked here;
        // data begins after function, address, register count and byte count, 1 + 2 + 2 + 1 = 6
        // bytes.
        MaskRanges(masked, pdu + kWriteData, SecretRanges(request->address));
    } else if (!sent && request->function == modbus::kReadInputRegisters && count > pdu &&
               bytes[pdu] == modbus::kReadInputRegisters) {
        // The answer's own function byte is compared too, because an exception answer sets its
        // high bit and has no register data. The length test before it keeps an empty or cut frame
        // from being read past its end.
        MaskRanges(masked, pdu + kReadAnswerData, SecretRanges(request->address));
    }
    return masked;
}

std::string FormatTraceLine(const std::timespec& when, bool sent, LinkFraming framing,
                            const std::vector<std::uint8_t>& bytes) {
    // Indexed by the framing's numeric value, so the order must match LinkFraming. The padding
    // makes every name four characters wide, which lines up the hex columns.
    static constexpr std::string_view kFramingNames[] = {"RTU ", "TCP ", "text"};
    std::string line = FormatLogTime(when);
    line += sent ? " -> " : " <- ";
    line += kFramingNames[static_cast<int>(framing)];
    for (const std::uint8_t byte : bytes) {
        // Holds a space, two hex digits and the terminating zero; a byte never needs more.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        line += hex;
    }
    line += "  |";
    AppendText(line, bytes);
    line += '|';
    return line;
}

}  // namespace kavrim
