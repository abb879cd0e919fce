// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnswerFuzzing.h"

#include <memory>
#include <vector>

#include "FuzzInput.h"
#include "core/base/Clock.h"
#include "core/base/Pacing.h"
#include "core/modbus/LinkObserver.h"
#include "core/modbus/ModbusFrame.h"
#include "core/modbus/ModbusMaster.h"
#include "core/sensorproto/TraceFormat.h"

namespace kavrim::fuzz {
namespace {

using namespace modbus;

// The first transaction of a master carries identifier 1.
constexpr std::uint16_t kFirstTransaction = 1;
// Used both to cut the answer into pieces and to work out when the last one arrives; the two must
// agree.
constexpr std::int64_t kPieceSpacingMs = 20;

AnswerOutcome Check(Framing framing, const Request& request, const std::uint8_t* bytes,
                    std::size_t n) {
    return framing == Framing::kTcp ? CheckTcpAnswer(request, bytes, n)
                                    : CheckRtuAnswer(request, bytes, n);
}

// Holds only for a complete, successful answer; the offsets of other outcomes are not looked at.
void CheckOutcomeBounds(const Request& request, const AnswerOutcome& outcome, std::size_t n) {
    if (outcome.check != AnswerCheck::kComplete || outcome.result != kResultSuccess) {
        return;
    }
    KAVRIM_FUZZ_ASSERT(outcome.dataOffset + outcome.dataSize <= n);
    if (request.function == kReadInputRegisters) {
        // A register is two bytes, so a read of 3 registers must yield exactly 6.
        KAVRIM_FUZZ_ASSERT(outcome.dataSize == 2u * request.countOrValue);
    }
}

// Whether the master must come to the same result as the check of the whole answer: the answer
// is complete only at its full length, and all of it arrives within one attempt's reads.
bool TransactMustAgree(Framing framing, const Request& request, const Bytes& answer,
                       std::size_t pieces, const AnswerOutcome& whole) {
    if (!IsSupportedFunction(request.function) || whole.check != AnswerCheck::kComplete) {
        return false;
    }
    // Tries every proper prefix, the empty one included. If a shorter one already settles the
    // check, the master could stop there with another result than the whole answer gives, so no
    // agreement is demanded.
    for (std::size_t n = 0; n < answer.size(); ++n) {
        if (!MayGrow(Check(framing, request, answer.data(), n).check)) {
            return false;
        }
    }
    const int polls =
        framing == Framing::kTcp ? ModbusMaster::kTcpAnswerPolls : ModbusMaster::kSerialAnswerPolls;
    // Pieces() delivers the first piece at 10 ms, so 3 pieces end at 10 + 2 * 20 = 50 ms. The
    // caller rules out an empty answer, so there is at least one piece to subtract from.
    const std::int64_t lastArrival = 10 + static_cast<std::int64_t>(pieces - 1) * kPieceSpacingMs;
    return lastArrival < polls * Pacing::kReadIntervalMs;
}

// The link trace of every block: the answer bytes of each attempt masked and formatted as the
// trace file would hold them.
class TracedBlocks final : public LinkObserver {
  public:
    void OnSent(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) override {
        // Kept for the answers that follow, which are masked according to the request they belong
        // to.
        request_ = TracedRequestOf(framing, bytes, count);
        Trace(true, framing, bytes, count);
    }
    void OnReceived(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) override {
        KAVRIM_FUZZ_ASSERT(count > 0);
        ++answers;
        Trace(false, framing, bytes, count);
    }
    int answers = 0;

  private:
    void Trace(bool sent, LinkFraming framing, const std::uint8_t* bytes, std::size_t count) {
        const std::vector<std::uint8_t> masked =
            MaskedForTrace(framing, sent, request_, bytes, count);
        // Masking may change bytes but must keep the length of the block.
        KAVRIM_FUZZ_ASSERT(masked.size() == count);
        (void)FormatTraceLine({}, sent, framing, masked);
    }

    std::optional<TracedRequest> request_;
};

}  // namespace

// Builds a request and an answer from the input, checks the answer in one go, then lets a master
// receive it piecewise on a virtual clock. The direct check serves as the reference for the
// master's result wherever the two are comparable.
void FuzzAnswer(Framing framing, const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    Request request;
    request.unit = input.Byte();
    const std::uint8_t functionChoice = input.Byte();
    static constexpr std::uint8_t kFunctions[] = {kReadInputRegisters, kWriteSingleRegister,
                                                  kWriteMultipleRegisters};
    request.function = functionChoice < 3 ? kFunctions[functionChoice] : functionChoice;
    request.address = input.Big16();
    request.countOrValue = input.Big16();
    // Counts run from 0 to 129 (300 becomes 40), so they also pass just beyond the Modbus limits
    // of 125 registers per read and 123 per write. Function 6 carries a value here and keeps all
    // 16 bits.
    if (request.function != kWriteSingleRegister) {
        request.countOrValue %= 130;
    }
    // The master below is new for each input, so the direct check has to expect the identifier of
    // its first transaction.
    request.transactionId = kFirstTransaction;
    const std::uint8_t control = input.Byte();
    const bool retry = (control & 0x01) != 0;
    const PacingMode mode = (control & 0x02) != 0 ? PacingMode::kFast : PacingMode::kFixed;
    const bool answerEveryAttempt = (control & 0x04) != 0;
    const std::uint8_t pieceSizes = input.Byte();
    // Takes everything left, so all header bytes must be read before it.
    const Bytes answer = input.Rest();

    const AnswerOutcome whole = Check(framing, request, answer.data(), answer.size());
    CheckOutcomeBounds(request, whole, answer.size());

    VirtualClock clock;
    ModbusMaster master{Pacing(clock, mode)};
    auto owned = std::make_unique<test::ScriptedConnector>(clock, framing == Framing::kRtu);
    // Taken before the move, which leaves `owned` null; the replies are scripted through this
    // reference while the master holds the connector.
    test::ScriptedConnector& link = *owned;
    master.Attach(std::move(owned));
    TracedBlocks trace;
    master.SetObserver(&trace);
    const auto pieces = Pieces(answer, pieceSizes, kPieceSpacingMs);
    // Without the control bit just one reply is scripted, so a retrying master has none for its
    // later attempts.
    const int answered = answerEveryAttempt ? ModbusMaster::kRetryAttempts : 1;
    for (int i = 0; i < answered; ++i) {
        link.Reply(pieces);
    }

    // Two bytes per register, the size a multiple write needs. For function 6 the size follows
    // from the value instead, up to 131,070 bytes.
    const std::vector<std::uint8_t> writeData(2u * request.countOrValue, 0x5A);
    ModbusMaster::Answer received;
    const std::uint8_t result =
        master.Transact(request.unit, request.function, request.address, request.countOrValue,
                        writeData.data(), &received, retry);

    // At most one received block may be reported per attempt, even when the answer arrived in many
    // pieces.
    KAVRIM_FUZZ_ASSERT(trace.answers <= (retry ? ModbusMaster::kRetryAttempts : 1));

    if (result == kResultSuccess && request.function == kReadInputRegisters) {
        KAVRIM_FUZZ_ASSERT(received.size == 2u * request.countOrValue);
        // Every byte handed out must be readable (the sanitizers watch this loop).
        unsigned sum = 0;
        for (std::size_t i = 0; i < received.size; ++i) {
            sum += received.data[i];
        }
        (void)sum;
    } else {
        // A failure or a write must hand out no data, so a caller cannot take leftover bytes for
        // registers.
        KAVRIM_FUZZ_ASSERT(received.size == 0);
    }
    // Compared without retry only, because the direct check judges a single answer and further
    // attempts could change the result.
    if (!retry && !answer.empty() &&
        TransactMustAgree(framing, request, answer, pieces.size(), whole)) {
        // The one result in which the two differ: the master reports a failed gateway target as no
        // answer.
        const std::uint8_t expected =
            whole.result == kResultGatewayTargetFailed ? kResultNoAnswer : whole.result;
        KAVRIM_FUZZ_ASSERT(result == expected);
        if (result == kResultSuccess && received.size > 0) {
            // The data must be the very slice the direct check located. In a TCP read of 2
            // registers, 7 header bytes, the function and the byte count come first, so the slice
            // is bytes 9 to 12.
            KAVRIM_FUZZ_ASSERT(
                Bytes(received.data, received.data + received.size) ==
                Bytes(answer.begin() + static_cast<long>(whole.dataOffset),
                      answer.begin() + static_cast<long>(whole.dataOffset + whole.dataSize)));
        }
    }
}

}  // namespace kavrim::fuzz
