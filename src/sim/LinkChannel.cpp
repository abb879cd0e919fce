// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/LinkChannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kavrim::sim {
namespace {

constexpr std::size_t kReadChunk = 4096;

// The bytes a request took on the wire: an RTU frame is the unit, the PDU and the CRC; a text
// line ends with CR LF.
std::size_t RequestWireBytes(const InboundItem& request) {
    switch (request.kind) {
        case InboundItem::Kind::kModbus:
            return 1 + request.pdu.size() + 2;
        case InboundItem::Kind::kText:
            return request.line.size() + 2;
        case InboundItem::Kind::kBadCrc:
            return request.pdu.size();
    }
    return 0;
}

}  // namespace

LinkChannel::LinkChannel(int fd, LinkKind kind, bool ownsFd, SerialPace pace)
    : fd_(fd),
      kind_(kind),
      ownsFd_(ownsFd),
      pace_(kind == LinkKind::kPty ? pace : SerialPace{}),
      parser_(kind == LinkKind::kTcp ? Framing::kTcp : Framing::kRtu) {}

LinkChannel::~LinkChannel() {
    if (ownsFd_ && fd_ >= 0) {
        ::close(fd_);
    }
}

bool LinkChannel::Receive(std::vector<InboundItem>& items, std::int64_t nowUs) {
    std::uint8_t buffer[kReadChunk];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
        if (!closing_) {
            std::vector<InboundItem> taken =
                parser_.Feed(std::span(buffer, static_cast<std::size_t>(n)), nowUs / 1000);
            std::move(taken.begin(), taken.end(), std::back_inserter(items));
        }
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return true;
    }
    // TCP: the peer closed (0) or the connection broke. The pseudo-terminal reports the same
    // only if its slave side were closed, which the detector's own descriptor prevents.
    return kind_ != LinkKind::kTcp;
}

void LinkChannel::Queue(const InboundItem& request, const Reply& reply, std::uint32_t splitGapMs,
                        std::int64_t nowUs) {
    if (reply.bytes.empty()) {
        return;
    }
    // The request reached us at once; on the wire its last byte would arrive only now. RTU
    // frames take the line in turn, each a frame silence after the last byte before it: the
    // request starts no sooner, and is known to have ended a silence after its own last byte.
    // A text line ends with its CR LF. A late answer (a slow sensor module) waits its delay on
    // top.
    const bool frame = pace_.Paced() && request.kind != InboundItem::Kind::kText;
    const std::int64_t silence = frame ? pace_.FrameSilenceUs() : 0;
    const std::int64_t requestEnd = std::max(nowUs, frame ? lineFreeUs_ + silence : nowUs) +
                                    pace_.WireUs(RequestWireBytes(request));
    if (frame) {
        lineFreeUs_ = std::max(lineFreeUs_, requestEnd);
    }
    const std::int64_t earliest =
        requestEnd + silence + pace_.turnaroundUs + std::int64_t{reply.delayMs} * 1000;
    if (reply.split && reply.bytes.size() > 1) {
        const auto half = static_cast<std::ptrdiff_t>(reply.bytes.size() / 2);
        queue_.push_back(
            Piece{{reply.bytes.begin(), reply.bytes.begin() + half}, 0, 0, {}, earliest, silence});
        queue_.push_back(Piece{{reply.bytes.begin() + half, reply.bytes.end()},
                               0,
                               std::int64_t{splitGapMs} * 1000,
                               {},
                               earliest,
                               0});
    } else {
        queue_.push_back(Piece{reply.bytes, 0, 0, {}, earliest, silence});
    }
    queuedBytes_ += reply.bytes.size();
}

std::int64_t LinkChannel::FrontDueUs(std::int64_t nowUs) const {
    const Piece& front = queue_.front();
    if (pace_.Paced()) {
        if (front.startUs) {
            // The next chunk: no sooner than a chunk after the last, the last byte on time.
            const std::int64_t next = *front.startUs + pace_.WireUs(front.sent + 1);
            const std::int64_t end = *front.startUs + pace_.WireUs(front.bytes.size());
            return std::min(end, std::max(next, lastWriteUs_ + SerialPace::kChunkUs));
        }
        std::int64_t start = std::max(front.earliestUs, lineFreeUs_ + front.silenceUs);
        if (front.gapUs > 0 && lastPieceSentUs_) {
            start = std::max(start, *lastPieceSentUs_ + front.gapUs);
        }
        return start + pace_.WireUs(1);
    }
    std::int64_t due = std::max(nowUs, front.earliestUs);
    if (front.gapUs > 0 && lastPieceSentUs_) {
        due = std::max(due, *lastPieceSentUs_ + front.gapUs);
    }
    return due;
}

std::size_t LinkChannel::FrontAllowed(std::int64_t nowUs) const {
    const Piece& front = queue_.front();
    if (!pace_.Paced()) {
        return front.bytes.size();
    }
    return std::min(front.bytes.size(), pace_.BytesBy(nowUs - *front.startUs));
}

bool LinkChannel::HasDueBytes(std::int64_t nowUs) const {
    return !queue_.empty() && FrontDueUs(nowUs) <= nowUs;
}

std::optional<std::int64_t> LinkChannel::NextDueUs(std::int64_t nowUs) const {
    if (queue_.empty()) {
        return std::nullopt;
    }
    return FrontDueUs(nowUs);
}

LinkChannel::WriteOutcome LinkChannel::WriteSome(Piece& piece, std::size_t upTo) {
    const std::uint8_t* data = piece.bytes.data() + piece.sent;
    const std::size_t left = upTo - piece.sent;
    const ssize_t n =
        kind_ == LinkKind::kTcp ? ::send(fd_, data, left, MSG_NOSIGNAL) : ::write(fd_, data, left);
    if (n > 0) {
        piece.sent += static_cast<std::size_t>(n);
        queuedBytes_ -= static_cast<std::size_t>(n);
        if (piece.sent == piece.bytes.size()) {
            return WriteOutcome::kSent;
        }
        return WriteOutcome::kFull;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return WriteOutcome::kFull;
    }
    return WriteOutcome::kBroken;
}

bool LinkChannel::Flush(std::int64_t nowUs) {
    while (HasDueBytes(nowUs)) {
        Piece& front = queue_.front();
        if (pace_.Paced() && !front.startUs) {
            front.startUs = FrontDueUs(nowUs) - pace_.WireUs(1);
            lineFreeUs_ = *front.startUs + pace_.WireUs(front.bytes.size());
        }
        const std::size_t allowed = FrontAllowed(nowUs);
        if (allowed <= front.sent) {
            break;
        }
        const WriteOutcome outcome = WriteSome(front, allowed);
        if (outcome == WriteOutcome::kBroken) {
            if (kind_ == LinkKind::kTcp) {
                return false;
            }
            DropQueue();  // the pseudo-terminal stays; what it could not take is lost
            break;
        }
        lastWriteUs_ = nowUs;
        if (outcome == WriteOutcome::kFull) {
            if (front.sent < allowed) {
                break;  // poll tells when there is room again
            }
            continue;  // a paced piece with more to come later
        }
        queue_.pop_front();
        lastPieceSentUs_ = nowUs;
    }
    if (queuedBytes_ > kMaxQueuedBytes) {
        if (kind_ == LinkKind::kTcp) {
            return false;
        }
        DropQueue();
    }
    return true;
}

void LinkChannel::DropQueue() {
    queue_.clear();
    queuedBytes_ = 0;
}

}  // namespace kavrim::sim
