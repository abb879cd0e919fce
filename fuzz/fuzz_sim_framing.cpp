// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in detector's side of the link: whatever a client sends, cut into Modbus frames and
// text lines in any pieces, and every request it finds parsed as a Modbus server parses it.
//
// One input:
//   byte 0     bit 0 RTU framing (else Modbus TCP)
//   byte 1     piece sizes: the two nibbles plus one, alternately
//   byte 2     the gap between pieces in milliseconds (a serial line's silence ends a frame)
//   the rest   the bytes the client sends

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "sim/ModbusPdu.h"
#include "sim/StreamFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    using sim::FrameParser;
    using sim::InboundItem;
    fuzz::FuzzInput input(data, size);
    const bool rtu = (input.Byte() & 0x01) != 0;
    const std::uint8_t pieceSizes = input.Byte();
    const std::int64_t gapMs = input.Byte();
    const fuzz::Bytes stream = input.Rest();

    FrameParser parser(rtu ? sim::Framing::kRtu : sim::Framing::kTcp);
    for (const auto& piece : fuzz::Pieces(stream, pieceSizes, gapMs)) {
        for (const InboundItem& item : parser.Feed(piece.bytes, piece.delayMs)) {
            switch (item.kind) {
                case InboundItem::Kind::kText:
                    KAVRIM_FUZZ_ASSERT(item.line.size() <= FrameParser::kMaxLineBytes);
                    KAVRIM_FUZZ_ASSERT(item.line.find("\r\n") == std::string::npos);
                    break;
                case InboundItem::Kind::kModbus: {
                    KAVRIM_FUZZ_ASSERT(!item.pdu.empty());
                    const sim::PduRequest request = sim::ParsePdu(item.pdu);
                    KAVRIM_FUZZ_ASSERT(request.function == item.pdu.front());
                    KAVRIM_FUZZ_ASSERT(request.values.size() <= sim::kMaxWriteRegisters);
                    break;
                }
                case InboundItem::Kind::kBadCrc:
                    KAVRIM_FUZZ_ASSERT(rtu);
                    break;
            }
        }
        KAVRIM_FUZZ_ASSERT(parser.Buffered() <= FrameParser::kCapacity);
    }
    return 0;
}
