// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Responder.h"

#include "sim/ModbusPdu.h"

namespace kavrim::sim {

// Turns one received item into the reply to send, applying the configured faults and tracing the
// outcome. Modbus requests run against the register bank and text lines go to the command handler;
// both then pass through ShapeReply(), while a frame with a bad CRC is only traced. The request
// counter belongs to the caller and must last as long as the connection, because the closing fault
// is judged by it.
Reply Responder::Respond(const InboundItem& item, LinkKind link,
                         std::uint64_t& connectionRequests) {
    switch (item.kind) {
        case InboundItem::Kind::kModbus:
            return RespondModbus(item, link, connectionRequests);
        case InboundItem::Kind::kText:
            return RespondText(item, link, connectionRequests);
        case InboundItem::Kind::kBadCrc:
            trace_.BadCrc(link, item.pdu);
            return {};
    }
    return {};
}

Reply Responder::RespondModbus(const InboundItem& item, LinkKind link,
                               std::uint64_t& connectionRequests) {
    const PduRequest request = ParsePdu(item.pdu);
    TraceNotes notes;
    // Requests for another unit leave before the counter and the fault checks, so they neither
    // count toward closing the connection nor use up a fault.
    if (item.unit != detector_.Settings().modbusAddress) {
        notes.otherUnit = true;
        trace_.Modbus(link, item.unit, request, std::nullopt, notes);
        return {};
    }
    ++connectionRequests;
    Reply reply;
    // A dropped request never reaches the bank, so a dropped write changes nothing. The reply is
    // still shaped, because the connection may be due to close even without an answer.
    if (faults_.DropNextRequest()) {
        notes.dropped = true;
        ShapeReply(reply, link, connectionRequests, notes);
        trace_.Modbus(link, item.unit, request, std::nullopt, notes);
        return reply;
    }
    PduAnswer answer;
    // The busy fault is consulted for writes only, and a write answered this way is not carried
    // out.
    if (request.IsWrite() && faults_.AnswerWriteBusy()) {
        notes.busy = true;
        answer = ExceptionAnswer(request.function, kExceptionAcknowledge);
    } else {
        answer = RunPdu(detector_.Bank(), request);
    }
    if (link == LinkKind::kTcp) {
        reply.bytes = FrameTcpAnswer(item.transactionId, item.unit, answer.pdu);
    } else {
        reply.bytes = FrameRtuAnswer(item.unit, answer.pdu);
        if (faults_.CorruptNextRtuAnswer()) {
            notes.corruptCrc = true;
            // The CRC is the last two bytes of an RTU frame. Inverting all their bits, 0x12 to
            // 0xED for instance, guarantees a mismatch while the rest stays intact. TCP frames
            // carry no CRC, so that branch has no such step.
            reply.bytes[reply.bytes.size() - 2] ^= 0xFF;
            reply.bytes[reply.bytes.size() - 1] ^= 0xFF;
        }
    }
    ShapeReply(reply, link, connectionRequests, notes);
    trace_.Modbus(link, item.unit, request, answer.result, notes);
    return reply;
}

Reply Responder::RespondText(const InboundItem& item, LinkKind link,
                             std::uint64_t& connectionRequests) {
    ++connectionRequests;
    TraceNotes notes;
    Reply reply;
    TextAnswer answer;
    // A dropped command is not executed, and its answer stays empty just like that of a command
    // that gives none.
    if (faults_.DropNextRequest()) {
        notes.dropped = true;
    } else {
        answer = detector_.TextCommands().Answer(item.line);
    }
    if (answer) {
        reply.bytes = FrameTextAnswer(*answer);
        reply.delayMs = detector_.TakeTextAnswerDelayMs();
        notes.delayMs = reply.delayMs;
    }
    ShapeReply(reply, link, connectionRequests, notes);
    trace_.Text(link, item.line, answer, notes);
    return reply;
}

// Callers must count the current request and fill in the bytes first: an empty reply is never
// split, and the closing test uses the updated count. Only TCP connections are closed.
void Responder::ShapeReply(Reply& reply, LinkKind link, std::uint64_t connectionRequests,
                           TraceNotes& notes) const {
    if (!reply.bytes.empty() && faults_.Options().splitAnswersMs > 0) {
        reply.split = true;
        notes.split = true;
    }
    if (link == LinkKind::kTcp && faults_.CloseConnectionAfter(connectionRequests)) {
        reply.closeAfter = true;
        notes.closed = true;
    }
}

}  // namespace kavrim::sim
