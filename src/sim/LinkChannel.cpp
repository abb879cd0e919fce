#include "sim/LinkChannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kavrim::sim {
namespace {

constexpr std::size_t kReadChunk = 4096;

}  // namespace

LinkChannel::LinkChannel(int fd, LinkKind kind, bool ownsFd)
    : fd_(fd),
      kind_(kind),
      ownsFd_(ownsFd),
      parser_(kind == LinkKind::kTcp ? Framing::kTcp : Framing::kRtu) {}

LinkChannel::~LinkChannel() {
    if (ownsFd_ && fd_ >= 0) {
        ::close(fd_);
    }
}

bool LinkChannel::Receive(std::vector<InboundItem>& items, std::int64_t nowMs) {
    std::uint8_t buffer[kReadChunk];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
        if (!closing_) {
            std::vector<InboundItem> taken =
                parser_.Feed(std::span(buffer, static_cast<std::size_t>(n)), nowMs);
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

void LinkChannel::Queue(const Reply& reply, std::uint32_t splitGapMs, std::int64_t nowMs) {
    if (reply.bytes.empty()) {
        return;
    }
    const std::int64_t notBeforeMs = nowMs + reply.delayMs;
    if (reply.split && reply.bytes.size() > 1) {
        const auto half = static_cast<std::ptrdiff_t>(reply.bytes.size() / 2);
        queue_.push_back(
            Piece{{reply.bytes.begin(), reply.bytes.begin() + half}, 0, 0, notBeforeMs});
        queue_.push_back(
            Piece{{reply.bytes.begin() + half, reply.bytes.end()}, 0, splitGapMs, notBeforeMs});
    } else {
        queue_.push_back(Piece{reply.bytes, 0, 0, notBeforeMs});
    }
    queuedBytes_ += reply.bytes.size();
}

std::int64_t LinkChannel::FrontDueMs(std::int64_t nowMs) const {
    const Piece& front = queue_.front();
    if (front.gapMs == 0 || !lastPieceSentMs_) {
        return std::max(nowMs, front.notBeforeMs);
    }
    return std::max(*lastPieceSentMs_ + front.gapMs, front.notBeforeMs);
}

bool LinkChannel::HasDueBytes(std::int64_t nowMs) const {
    return !queue_.empty() && FrontDueMs(nowMs) <= nowMs;
}

std::optional<std::int64_t> LinkChannel::NextDueMs(std::int64_t nowMs) const {
    if (queue_.empty()) {
        return std::nullopt;
    }
    return FrontDueMs(nowMs);
}

LinkChannel::WriteOutcome LinkChannel::WriteSome(Piece& piece) {
    const std::uint8_t* data = piece.bytes.data() + piece.sent;
    const std::size_t left = piece.bytes.size() - piece.sent;
    const ssize_t n =
        kind_ == LinkKind::kTcp ? ::send(fd_, data, left, MSG_NOSIGNAL) : ::write(fd_, data, left);
    if (n > 0) {
        piece.sent += static_cast<std::size_t>(n);
        queuedBytes_ -= static_cast<std::size_t>(n);
        return piece.sent == piece.bytes.size() ? WriteOutcome::kSent : WriteOutcome::kFull;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return WriteOutcome::kFull;
    }
    return WriteOutcome::kBroken;
}

bool LinkChannel::Flush(std::int64_t nowMs) {
    while (HasDueBytes(nowMs)) {
        const WriteOutcome outcome = WriteSome(queue_.front());
        if (outcome == WriteOutcome::kFull) {
            break;  // poll tells when there is room again
        }
        if (outcome == WriteOutcome::kBroken) {
            if (kind_ == LinkKind::kTcp) {
                return false;
            }
            DropQueue();  // the pseudo-terminal stays; what it could not take is lost
            break;
        }
        queue_.pop_front();
        lastPieceSentMs_ = nowMs;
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
