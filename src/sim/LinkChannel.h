// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include "sim/RequestTrace.h"
#include "sim/Responder.h"
#include "sim/SerialPace.h"
#include "sim/StreamFraming.h"

namespace kavrim::sim {

// One open link of the detector: a TCP connection or the pseudo-terminal's master side. It cuts
// what arrives into requests and sends the replies, each when it is due (a split reply's second
// half waits out its gap without holding up other links; on a paced serial line every byte
// waits for its place on the wire). Times are monotonic microseconds.
class LinkChannel {
  public:
    // Unsent reply bytes beyond this mean nobody reads: a TCP connection is dropped, the
    // pseudo-terminal's queue emptied.
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;

    // `ownsFd`: close the descriptor with the channel (TCP); the pseudo-terminal keeps its own.
    LinkChannel(int fd, LinkKind kind, bool ownsFd, SerialPace pace = {});
    ~LinkChannel();
    LinkChannel(const LinkChannel&) = delete;
    LinkChannel& operator=(const LinkChannel&) = delete;

    int Fd() const { return fd_; }
    LinkKind Kind() const { return kind_; }
    // Requests this link has brought (the close-after fault counts per connection).
    std::uint64_t& Requests() { return requests_; }

    // Reads what has arrived and appends the requests it completes. False when a TCP peer has
    // closed or the connection broke.
    bool Receive(std::vector<InboundItem>& items, std::int64_t nowUs);
    // Queues the reply to `request`, which came in at `nowUs`; a late one (`reply.delayMs`) waits
    // its delay and holds up the replies behind it; a split one goes in two halves `splitGapMs`
    // apart.
    void Queue(const InboundItem& request, const Reply& reply, std::uint32_t splitGapMs,
               std::int64_t nowUs);
    // Sends whatever is due. False when a TCP connection broke or stopped reading.
    bool Flush(std::int64_t nowUs);

    bool HasDueBytes(std::int64_t nowUs) const;
    // When the next queued bytes fall due; nothing when the queue is empty.
    std::optional<std::int64_t> NextDueUs(std::int64_t nowUs) const;

    // No more requests are taken; the link closes once its queue is empty.
    void CloseAfterQueue() { closing_ = true; }
    // The peer has gone: close at once.
    void MarkBroken() { closing_ = broken_ = true; }
    bool IsClosing() const { return closing_; }
    bool IsFinished() const { return broken_ || (closing_ && queue_.empty()); }

  private:
    struct Piece {
        std::vector<std::uint8_t> bytes;
        std::size_t sent = 0;
        std::int64_t gapUs = 0;  // after the piece before it went out
        // Paced line: when the piece's first bit goes on the wire, once known.
        std::optional<std::int64_t> startUs;
        // Not sent before: the request's end on the wire, the silence after it, the turnaround
        // and the delay of a late answer.
        std::int64_t earliestUs = 0;
        // An RTU frame: the line is silent this long before it.
        std::int64_t silenceUs = 0;
    };

    enum class WriteOutcome { kSent, kFull, kBroken };

    // The front piece's due time, fixed when the piece before it was sent whole.
    std::int64_t FrontDueUs(std::int64_t nowUs) const;
    // How many of the front piece's bytes may be out by `nowUs`.
    std::size_t FrontAllowed(std::int64_t nowUs) const;
    WriteOutcome WriteSome(Piece& piece, std::size_t upTo);
    void DropQueue();

    int fd_;
    LinkKind kind_;
    bool ownsFd_;
    SerialPace pace_;
    FrameParser parser_;
    std::deque<Piece> queue_;
    std::size_t queuedBytes_ = 0;
    std::optional<std::int64_t> lastPieceSentUs_;
    std::int64_t lastWriteUs_ = 0;  // paced line: the last chunk handed over
    // Paced line: when the last byte queued, or of the last RTU request, leaves the wire (long
    // ago at first).
    std::int64_t lineFreeUs_ = std::numeric_limits<std::int64_t>::min() / 4;
    std::uint64_t requests_ = 0;
    bool closing_ = false;
    bool broken_ = false;
};

}  // namespace kavrim::sim
