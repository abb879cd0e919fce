// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/StreamFraming.h"

#include <algorithm>

#include "core/modbus/ModbusFrame.h"

namespace kavrim::sim {
namespace {

// Cuts a received byte stream into text lines and Modbus frames, and wraps answers for the way
// back. Feed adds bytes to a buffer and calls ParseFront until it returns false, which means that
// the front needs more bytes; true means that the parser moved on and should be asked again.
// Accepted items leave through Consume, which marks the stream as in step. Discarded bytes leave
// through Drop, which counts them and clears that mark. The buffer and the marks live across
// calls, so an item may arrive in several pieces.
constexpr std::size_t kMbapHeaderBytes = 7;  // transaction, protocol, length, unit
// Unit, function code, two 16-bit fields and a 16-bit CRC: 1 + 1 + 2 + 2 + 2.
constexpr std::size_t kRtuFixedFrameBytes = 8;
// In the multiple-write requests the byte count follows unit, function code, start address and
// quantity.
constexpr std::size_t kRtuByteCountAt = 6;

bool IsAsciiLetter(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Modbus sends the high byte first; putting the bytes together by hand makes this independent of
// the host's byte order. Two readable bytes are needed.
std::uint16_t Big16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

void PutBig16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// The length of an RTU frame as its function code fixes it. For functions with a byte count,
// until `held` bytes include that count, the number of bytes needed to read it.
struct RtuLength {
    // False when the function code does not tell the length, so the caller cannot wait for a frame
    // end.
    bool known = false;
    std::size_t bytes = 0;
};

// Reads the function code at index 1, so at least two bytes must be held.
RtuLength RtuFrameLength(const std::uint8_t* frame, std::size_t held) {
    switch (frame[1]) {
        case 1:  // the standard's fixed-size requests; only 4 and 6 are served, the
        case 2:  // others earn exception 1 like on a real device
        case 3:
        case 4:
        case 5:
        case 6:
            return {true, kRtuFixedFrameBytes};
        case 15:
        case 16:
            // The count at index 6 is there only once seven bytes are held. Until then 7 is
            // returned, which is more than `held`, so the caller waits.
            if (held <= kRtuByteCountAt) {
                return {true, kRtuByteCountAt + 1};
            }
            // Bytes up to and including the count, then the data, then the CRC: writing two
            // registers has a count of 4, so 6 + 1 + 4 + 2 = 13 bytes.
            return {true, kRtuByteCountAt + 1 + frame[kRtuByteCountAt] + 2u};
        default:
            return {false, 0};
    }
}

}  // namespace

std::vector<InboundItem> FrameParser::Feed(std::span<const std::uint8_t> bytes,
                                           std::int64_t nowMs) {
    std::vector<InboundItem> items;
    // Returns before the time is stored, so an empty call does not restart the silence
    // measurement.
    if (bytes.empty()) {
        return items;
    }
    const bool partial = !buffer_.empty() || skippingLine_;
    // On a serial line a pause ends a frame, so an unfinished one from before it can never be
    // completed. This must run before the new bytes are added, or they would be thrown away with
    // the old ones.
    if (framing_ == Framing::kRtu && partial && nowMs - lastBytesMs_ >= kRtuSilenceMs) {
        Drop(buffer_.size());
        skippingLine_ = false;
        // Set after Drop, which clears it: the bytes after a pause are taken to begin a new frame.
        inStep_ = true;
    }
    lastBytesMs_ = nowMs;
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        // Every item is decided within kCapacity bytes, so a full buffer always moves on.
        const std::size_t room = kCapacity - buffer_.size();
        // A piece larger than the free room is taken in several rounds, with parsing in between to
        // make space.
        const std::size_t n = std::min(room, bytes.size() - taken);
        buffer_.insert(buffer_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(taken),
                       bytes.begin() + static_cast<std::ptrdiff_t>(taken + n));
        taken += n;
        // The parsers look at the first byte without checking, so the empty test must come first.
        while (!buffer_.empty() && ParseFront(items)) {
        }
        if (buffer_.size() == kCapacity) {
            Drop(buffer_.size());  // cannot happen; never spin on a stuck buffer
        }
    }
    return items;
}

bool FrameParser::ParseFront(std::vector<InboundItem>& items) {
    // Comes first because the front is now the middle of an overlong line, which could look like a
    // frame.
    if (skippingLine_) {
        return SkipRestOfLine();
    }
    if (buffer_[0] == '@') {
        // '@' is 0x40, which can also be the high byte of a transaction number or RTU unit 64. TCP
        // needs bytes 2 and 3 to tell them apart, RTU needs byte 1.
        const std::size_t decide = framing_ == Framing::kTcp ? 4 : 2;
        if (buffer_.size() < decide) {
            return false;
        }
        if (StartsTextLine()) {
            return ParseTextLine(items);
        }
    }
    return framing_ == Framing::kTcp ? ParseMbapFrame(items) : ParseRtuFrame(items);
}

bool FrameParser::StartsTextLine() const {
    if (framing_ == Framing::kTcp) {
        // These two bytes are the protocol field of a Modbus TCP header, which is zero; characters
        // of a text line are not.
        return buffer_[2] != 0 || buffer_[3] != 0;
    }
    // In RTU this byte would be the function code. Those with a known length are 16 or less, well
    // below the letters.
    return IsAsciiLetter(buffer_[1]);
}

bool FrameParser::ParseTextLine(std::vector<InboundItem>& items) {
    // The two extra bytes are for CR LF, so a line of exactly kMaxLineBytes characters is still
    // found.
    const std::size_t searched = std::min(buffer_.size(), kMaxLineBytes + 2);
    for (std::size_t i = 0; i + 1 < searched; ++i) {
        if (buffer_[i] == '\r' && buffer_[i + 1] == '\n') {
            InboundItem item;
            item.kind = InboundItem::Kind::kText;
            item.line.assign(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(i));
            items.push_back(std::move(item));
            Consume(i + 2);
            return true;
        }
    }
    if (buffer_.size() < kMaxLineBytes + 2) {
        return false;
    }
    // Nothing is removed here. Returning true makes Feed call again, and SkipRestOfLine then
    // starts on the same bytes.
    skippingLine_ = true;
    return true;
}

bool FrameParser::SkipRestOfLine() {
    const std::uint8_t crlf[] = {'\r', '\n'};
    const auto end = std::search(buffer_.begin(), buffer_.end(), std::begin(crlf), std::end(crlf));
    if (end != buffer_.end()) {
        Drop(static_cast<std::size_t>(end - buffer_.begin()) + 2);
        skippingLine_ = false;
        // The line end gives a sure starting point, so the mark that Drop has just cleared is set
        // again.
        inStep_ = true;
        return true;
    }
    // Keep a final CR: its LF may be in the next piece.
    Drop(buffer_.back() == '\r' ? buffer_.size() - 1 : buffer_.size());
    // Must be false: with only a CR left, true would make Feed call this again without end.
    return false;
}

bool FrameParser::ParseMbapFrame(std::vector<InboundItem>& items) {
    if (buffer_.size() < kMbapHeaderBytes) {
        return false;
    }
    const std::uint16_t protocol = Big16(&buffer_[2]);
    const std::size_t length = Big16(&buffer_[4]);
    // The length covers unit and PDU, so 2 is the least: a unit and a function code. A header that
    // fails is not reported; the search goes on one byte further.
    if (protocol != 0 || length < 2 || length > kMaxMbapLength) {
        Drop(1);
        return true;
    }
    // The unit is both the last header byte and the first byte counted by the length, hence the
    // minus one. Length 6 gives a frame of 12 bytes with a PDU of 5.
    const std::size_t frameBytes = kMbapHeaderBytes - 1 + length;
    if (buffer_.size() < frameBytes) {
        return false;
    }
    InboundItem item;
    item.kind = InboundItem::Kind::kModbus;
    item.transactionId = Big16(&buffer_[0]);
    item.unit = buffer_[6];
    item.pdu.assign(buffer_.begin() + kMbapHeaderBytes,
                    buffer_.begin() + static_cast<std::ptrdiff_t>(frameBytes));
    items.push_back(std::move(item));
    Consume(frameBytes);
    return true;
}

bool FrameParser::ParseRtuFrame(std::vector<InboundItem>& items) {
    if (buffer_.size() < 2) {
        return false;
    }
    const RtuLength length = RtuFrameLength(buffer_.data(), buffer_.size());
    // Without a length there is nothing to wait for, so the next byte is tried as the start.
    if (!length.known) {
        Drop(1);
        return true;
    }
    if (buffer_.size() < length.bytes) {
        return false;
    }
    const std::size_t frameBytes = length.bytes;
    // The CRC covers the frame without its own two bytes and is sent low byte first, unlike the
    // other 16-bit fields.
    const std::uint16_t crc = modbus::Crc16(buffer_.data(), frameBytes - 2);
    const bool crcMatches =
        buffer_[frameBytes - 2] == (crc & 0xFF) && buffer_[frameBytes - 1] == (crc >> 8);
    InboundItem item;
    if (!crcMatches) {
        // Like a real device, no answer. The frame may also have started on garbage, so look
        // for the next frame one byte further on.
        if (inStep_) {
            item.kind = InboundItem::Kind::kBadCrc;
            item.pdu.assign(buffer_.begin(),
                            buffer_.begin() + static_cast<std::ptrdiff_t>(frameBytes));
            items.push_back(std::move(item));
        }
        Drop(1);
        return true;
    }
    item.kind = InboundItem::Kind::kModbus;
    item.unit = buffer_[0];
    // The PDU leaves out the unit in front and the CRC behind, so it has the same form as one from
    // TCP.
    item.pdu.assign(buffer_.begin() + 1,
                    buffer_.begin() + static_cast<std::ptrdiff_t>(frameBytes - 2));
    items.push_back(std::move(item));
    Consume(frameBytes);
    return true;
}

void FrameParser::Drop(std::size_t count) {
    // Limits the count to what is held, so the erase stays inside the buffer and the total counts
    // only bytes really removed.
    count = std::min(count, buffer_.size());
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count));
    dropped_ += count;
    inStep_ = false;
}

// Unlike Drop it does not limit the count: the caller must hold that many bytes.
void FrameParser::Consume(std::size_t count) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count));
    inStep_ = true;
}

// The three extra bytes are the unit and the CRC. The CRC must be computed before its own bytes
// are added, and its low byte goes first, as ParseRtuFrame expects.
std::vector<std::uint8_t> FrameRtuAnswer(std::uint8_t unit, std::span<const std::uint8_t> pdu) {
    std::vector<std::uint8_t> frame;
    frame.reserve(pdu.size() + 3);
    frame.push_back(unit);
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    const std::uint16_t crc = modbus::Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

// Builds the header that ParseMbapFrame reads: protocol 0 and a length of PDU plus unit, so a PDU
// of 5 bytes gives length 6 and 12 bytes in all. There is no CRC on TCP.
std::vector<std::uint8_t> FrameTcpAnswer(std::uint16_t transactionId, std::uint8_t unit,
                                         std::span<const std::uint8_t> pdu) {
    std::vector<std::uint8_t> frame;
    frame.reserve(pdu.size() + kMbapHeaderBytes);
    PutBig16(frame, transactionId);
    PutBig16(frame, 0);
    PutBig16(frame, static_cast<std::uint16_t>(pdu.size() + 1));
    frame.push_back(unit);
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    return frame;
}

// Adds the line end itself, so `line` must come without one, just as ParseTextLine hands lines
// out.
std::vector<std::uint8_t> FrameTextAnswer(std::string_view line) {
    std::vector<std::uint8_t> bytes(line.begin(), line.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
    return bytes;
}

}  // namespace kavrim::sim
