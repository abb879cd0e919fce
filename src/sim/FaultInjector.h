// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kavrim::sim {

// Faults of a real link and a busy detector, all off (0) by default. Requests are Modbus frames
// addressed to the detector and text lines, counted over all links unless said otherwise.
struct FaultOptions {
    std::uint32_t dropEvery = 0;        // every N-th request is lost: no answer
    std::uint32_t corruptCrcEvery = 0;  // every N-th RTU answer carries a wrong CRC
    std::uint32_t splitAnswersMs = 0;   // every answer goes out in two halves this far apart
    std::uint32_t busyWrites = 0;       // the first N writes (6, 16) answer exception 5
    std::uint32_t closeAfter = 0;       // a TCP connection is closed after N requests (each)
};

// Decides, request by request, which fault strikes. One per detector.
class FaultInjector {
  public:
    explicit FaultInjector(FaultOptions options = {}) : options_(options) {}

    const FaultOptions& Options() const { return options_; }

    // Counts one request; true when it is to be lost.
    bool DropNextRequest();
    // Counts one write request; true while writes are still answered "busy".
    bool AnswerWriteBusy();
    // Counts one RTU answer; true when its CRC is to be spoiled.
    bool CorruptNextRtuAnswer();
    // True when a connection that has now seen `requests` requests is to be closed.
    bool CloseConnectionAfter(std::uint64_t requests) const;

  private:
    FaultOptions options_;
    std::uint64_t requests_ = 0;
    std::uint64_t writes_ = 0;
    std::uint64_t rtuAnswers_ = 0;
};

}  // namespace kavrim::sim
