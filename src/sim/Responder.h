// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "sim/FaultInjector.h"
#include "sim/RequestTrace.h"
#include "sim/SimDetector.h"
#include "sim/StreamFraming.h"

namespace kavrim::sim {

// What goes back for one request.
struct Reply {
    std::vector<std::uint8_t> bytes;  // empty: no answer
    bool split = false;               // in two halves, FaultOptions::splitAnswersMs apart
    bool closeAfter = false;          // TCP: close the connection once the reply is out
    std::uint32_t delayMs = 0;        // a late answer: sent this long after the request
};

// Takes each request off a link to the detector and back: checks the unit, applies the faults,
// runs the Modbus PDU or the text command, frames the answer for the link and traces it all.
class Responder {
  public:
    Responder(SimDetector& detector, FaultInjector& faults, RequestTrace& trace)
        : detector_(detector), faults_(faults), trace_(trace) {}

    // `connectionRequests` counts the requests of this one connection (close-after fault).
    Reply Respond(const InboundItem& item, LinkKind link, std::uint64_t& connectionRequests);

  private:
    Reply RespondModbus(const InboundItem& item, LinkKind link, std::uint64_t& connectionRequests);
    Reply RespondText(const InboundItem& item, LinkKind link, std::uint64_t& connectionRequests);
    // The split and close faults, which act on any answer.
    void ShapeReply(Reply& reply, LinkKind link, std::uint64_t connectionRequests,
                    TraceNotes& notes) const;

    SimDetector& detector_;
    FaultInjector& faults_;
    RequestTrace& trace_;
};

}  // namespace kavrim::sim
