#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "sim/RequestTrace.h"
#include "sim/Responder.h"
#include "sim/StreamFraming.h"

namespace kavrim::sim {

// One open link of the detector: a TCP connection or the pseudo-terminal's master side. It cuts
// what arrives into requests and sends the replies, each when it is due (a split reply's second
// half waits out its gap without holding up other links).
class LinkChannel {
  public:
    // Unsent reply bytes beyond this mean nobody reads: a TCP connection is dropped, the
    // pseudo-terminal's queue emptied.
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;

    // `ownsFd`: close the descriptor with the channel (TCP); the pseudo-terminal keeps its own.
    LinkChannel(int fd, LinkKind kind, bool ownsFd);
    ~LinkChannel();
    LinkChannel(const LinkChannel&) = delete;
    LinkChannel& operator=(const LinkChannel&) = delete;

    int Fd() const { return fd_; }
    LinkKind Kind() const { return kind_; }
    // Requests this link has brought (the close-after fault counts per connection).
    std::uint64_t& Requests() { return requests_; }

    // Reads what has arrived and appends the requests it completes. False when a TCP peer has
    // closed or the connection broke.
    bool Receive(std::vector<InboundItem>& items, std::int64_t nowMs);
    // Queues a reply, due `reply.delayMs` after `nowMs`; a split one goes in two halves
    // `splitGapMs` apart.
    void Queue(const Reply& reply, std::uint32_t splitGapMs, std::int64_t nowMs);
    // Sends whatever is due. False when a TCP connection broke or stopped reading.
    bool Flush(std::int64_t nowMs);

    bool HasDueBytes(std::int64_t nowMs) const;
    // When the next queued piece falls due; nothing when the queue is empty.
    std::optional<std::int64_t> NextDueMs(std::int64_t nowMs) const;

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
        std::uint32_t gapMs = 0;       // after the piece before it went out
        std::int64_t notBeforeMs = 0;  // a late answer: not sent before this
    };

    enum class WriteOutcome { kSent, kFull, kBroken };

    // The front piece's due time, fixed when the piece before it was sent whole.
    std::int64_t FrontDueMs(std::int64_t nowMs) const;
    WriteOutcome WriteSome(Piece& piece);
    void DropQueue();

    int fd_;
    LinkKind kind_;
    bool ownsFd_;
    FrameParser parser_;
    std::deque<Piece> queue_;
    std::size_t queuedBytes_ = 0;
    std::optional<std::int64_t> lastPieceSentMs_;
    std::uint64_t requests_ = 0;
    bool closing_ = false;
    bool broken_ = false;
};

}  // namespace kavrim::sim
