// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavrim::sim {

// Both links carry Modbus frames and text lines on the same byte stream.
enum class Framing {
    kTcp,  // Modbus TCP (MBAP header, no CRC) and text lines
    kRtu,  // Modbus RTU (unit, PDU, CRC-16 low byte first) and text lines
};

// One request taken off the stream.
struct InboundItem {
    enum class Kind {
        kModbus,  // `unit`, `pdu` (function code first) and, over TCP, `transactionId`
        kText,    // `line`, without its CR LF
        // An RTU frame whose CRC does not match; `pdu` holds the whole frame. Reported only
        // for a frame where one was due (after a frame, a line or a pause), not for the
        // windows tried while the parser looks for its step again.
        kBadCrc,
    };
    Kind kind = Kind::kModbus;
    std::uint8_t unit = 0;
    std::uint16_t transactionId = 0;
    std::vector<std::uint8_t> pdu;
    std::string line;
};

// Cuts one connection's byte stream into Modbus frames and text lines, whatever pieces the
// bytes arrive in. A text line starts with '@' and ends with CR LF. Over TCP an '@' opens a text
// line unless bytes 2-3 are both zero (the protocol identifier of an MBAP header); over RTU it
// does when an ASCII letter follows. Anything that cannot be a frame or a line is dropped a byte
// at a time until the stream makes sense again, so the buffer never holds more than kCapacity.
class FrameParser {
  public:
    // Longest text line, CR LF not counted; a longer one is dropped up to its CR LF.
    static constexpr std::size_t kMaxLineBytes = 256;
    // Longest MBAP length field (unit and PDU). Beyond the 253-byte PDU of the standard, so that
    // an oversized write still earns an exception instead of silence.
    static constexpr std::size_t kMaxMbapLength = 513;
    static constexpr std::size_t kCapacity = 1024;
    // A serial line that falls silent this long ends whatever partial frame it carried.
    static constexpr std::int64_t kRtuSilenceMs = 20;

    explicit FrameParser(Framing framing) : framing_(framing) {}

    // Takes the bytes that arrived at `nowMs` (a monotonic time) and returns every request they
    // complete, in order.
    std::vector<InboundItem> Feed(std::span<const std::uint8_t> bytes, std::int64_t nowMs);

    std::size_t Buffered() const { return buffer_.size(); }
    // Bytes thrown away as garbage, overlong lines or partial frames.
    std::uint64_t DroppedBytes() const { return dropped_; }

  private:
    // Takes one item off the front of the buffer or drops bytes; false when more are needed.
    bool ParseFront(std::vector<InboundItem>& items);
    bool StartsTextLine() const;
    bool ParseTextLine(std::vector<InboundItem>& items);
    bool SkipRestOfLine();
    bool ParseMbapFrame(std::vector<InboundItem>& items);
    bool ParseRtuFrame(std::vector<InboundItem>& items);
    void Drop(std::size_t count);
    void Consume(std::size_t count);

    Framing framing_;
    std::vector<std::uint8_t> buffer_;
    bool skippingLine_ = false;  // inside an overlong line: drop up to its CR LF
    bool inStep_ = true;         // the buffer starts where a frame or line was due
    std::int64_t lastBytesMs_ = 0;
    std::uint64_t dropped_ = 0;
};

// Answers in the framing of their link.
std::vector<std::uint8_t> FrameRtuAnswer(std::uint8_t unit, std::span<const std::uint8_t> pdu);
std::vector<std::uint8_t> FrameTcpAnswer(std::uint16_t transactionId, std::uint8_t unit,
                                         std::span<const std::uint8_t> pdu);
std::vector<std::uint8_t> FrameTextAnswer(std::string_view line);

}  // namespace kavrim::sim
