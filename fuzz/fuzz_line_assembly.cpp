// SPDX-License-Identifier: GPL-3.0-or-later
// Answer lines of the text link: the line assembler fed the bytes in pieces, a whole exchange on
// a scripted link, and the prefix logic of the queries.
//
// One input:
//   byte 0     bit 0 TCP link, bit 1 retry, bit 2 fast pacing
//   byte 1     lengths of the answer prefix (low nibble) and the error prefix (high nibble), 0-8
//   byte 2     piece sizes: the two nibbles plus one, alternately
//   then       the answer prefix, the error prefix and the bytes the link delivers

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "ScriptedTextLink.h"
#include "core/base/NumberText.h"
#include "core/sensorproto/ExchangeLogFormat.h"
#include "core/sensorproto/LineAssembler.h"
#include "core/sensorproto/ModbusAsciiMaster.h"

namespace kavrim::fuzz {
namespace {

constexpr std::int64_t kPieceSpacingMs = 20;
constexpr std::size_t kLongestLine = LineAssembler::kCapacity - 2;

void FeedAssembler(const std::vector<test::ScriptedConnector::Piece>& pieces) {
    std::vector<std::uint8_t> storage;
    LineAssembler assembler(storage);
    for (const auto& piece : pieces) {
        assembler.Append(piece.bytes.data(), piece.bytes.size());
        KAVRIM_FUZZ_ASSERT(assembler.Held() <= LineAssembler::kCapacity);
        const std::string line = assembler.Line();
        KAVRIM_FUZZ_ASSERT(line.size() <= kLongestLine);
        KAVRIM_FUZZ_ASSERT(assembler.HasLine() || line.empty());
        if (assembler.HasLine()) {
            KAVRIM_FUZZ_ASSERT(assembler.Held() > 2);
        }
    }
}

bool IsTrimmed(const std::string& value) {
    return TrimSpace(value).size() == value.size();
}

}  // namespace
}  // namespace kavrim::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    using namespace kavrim::fuzz;

    FuzzInput input(data, size);
    const std::uint8_t control = input.Byte();
    const bool tcp = (control & 0x01) != 0;
    const bool retry = (control & 0x02) != 0;
    const PacingMode mode = (control & 0x04) != 0 ? PacingMode::kFast : PacingMode::kFixed;
    const std::uint8_t lengths = input.Byte();
    const std::uint8_t pieceSizes = input.Byte();
    const std::string prefix = input.Text((lengths & 0x0F) % 9);
    const std::string errorPrefix = input.Text((lengths >> 4) % 9);
    const Bytes stream = input.Rest();
    const auto pieces = Pieces(stream, pieceSizes, kPieceSpacingMs);
    const int attempts = retry ? ModbusMaster::kRetryAttempts : 1;

    FeedAssembler(pieces);

    // Each query on a fresh link whose detector answers every attempt with the same pieces.
    const auto answered = [&](int answeredAttempts) {
        auto link = std::make_unique<ScriptedTextLink>(tcp, mode);
        for (int i = 0; i < answeredAttempts; ++i) {
            link->connector->Reply(pieces);
        }
        return link;
    };

    std::string answer;
    const std::uint8_t result = answered(attempts)->master.ExchangeLine("@RRDT", retry, answer);
    KAVRIM_FUZZ_ASSERT(result == ModbusAsciiMaster::kLineReceived ||
                       result == ModbusAsciiMaster::kLineNoAnswer);
    if (result == ModbusAsciiMaster::kLineReceived) {
        KAVRIM_FUZZ_ASSERT(answer.size() <= kLongestLine);
        (void)FormatExchangeLogLine(0, MaskAccessCode(answer), &answer);
    }

    std::string value = "as given";
    bool error = false;
    if (answered(attempts)->master.QueryTextOrError("@RRT1", prefix, errorPrefix, value, error,
                                                    retry)) {
        KAVRIM_FUZZ_ASSERT(IsTrimmed(value) && value.size() <= kLongestLine);
        KAVRIM_FUZZ_ASSERT(error || !prefix.empty());
    } else {
        KAVRIM_FUZZ_ASSERT(value == "as given");
    }

    value = "as given";
    if (answered(attempts)->master.QueryText("@RRAV", prefix, value, retry)) {
        KAVRIM_FUZZ_ASSERT(IsTrimmed(value) && value.size() <= kLongestLine);
    } else {
        KAVRIM_FUZZ_ASSERT(value == "as given");
    }

    std::string raw = "old";
    if (answered(1)->master.QueryRawLine("@RRAV", raw)) {
        // A line whose first byte is zero is an answer with an empty text.
        KAVRIM_FUZZ_ASSERT(raw.size() <= kLongestLine);
    } else {
        KAVRIM_FUZZ_ASSERT(raw.empty());
    }
    return 0;
}
