// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedConnector.h"

#include <algorithm>
#include <cstring>

namespace kavrim::test {

// Plays a scripted detector on a virtual clock, without real waiting. Write turns the next
// scripted reply into arrivals in pending_; Read and PurgeInput take only those due by now, and
// WaitReadable moves the clock on to the next one. These three look only at the front of pending_,
// which is why Write sorts it by time.
Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

bool ScriptedConnector::Write(std::uint8_t unit, const std::uint8_t* bytes, std::size_t count) {
    lastUnit_ = unit;
    writes_.push_back({clock_.NowMs(), Bytes(bytes, bytes + count), unit});
    // Runs before the failure count and the reply are looked at, so the hook can still script the
    // outcome of this very write.
    if (onWrite_) {
        onWrite_(writes_.size() - 1);
    }
    // A failed write uses up no reply; it stays for the next write that succeeds.
    if (failWrites_ > 0) {
        --failWrites_;
        return false;
    }
    if (!replies_.empty()) {
        for (Piece& piece : replies_.front()) {
            pending_.push_back({clock_.NowMs() + piece.delayMs, std::move(piece.bytes)});
        }
        replies_.pop_front();
        // Stable, so that pieces due at the same millisecond keep their scripted order.
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const Arrival& a, const Arrival& b) { return a.atMs < b.atMs; });
    }
    return true;
}

bool ScriptedConnector::Read(std::uint8_t unit, std::uint8_t* buffer, std::size_t capacity,
                             std::size_t& received) {
    lastUnit_ = unit;
    readUnits_.push_back(unit);
    ++reads_;
    received = 0;
    if (failReads_ > 0) {
        --failReads_;
        return false;
    }
    // Joins due pieces up to the capacity: with 3 and 4 bytes due and room for 5, it takes 3 + 2
    // and leaves 2 at the front. With nothing due, the read succeeds with `received` 0.
    while (received < capacity && !pending_.empty() && pending_.front().atMs <= clock_.NowMs()) {
        Arrival& front = pending_.front();
        const std::size_t take = std::min(capacity - received, front.bytes.size());
        std::memcpy(buffer + received, front.bytes.data(), take);
        received += take;
        front.bytes.erase(front.bytes.begin(), front.bytes.begin() + static_cast<long>(take));
        if (front.bytes.empty()) {
            pending_.pop_front();
        }
    }
    return true;
}

void ScriptedConnector::PurgeInput() {
    ++purges_;
    while (!pending_.empty() && pending_.front().atMs <= clock_.NowMs()) {
        pending_.pop_front();
    }
}

ReadableWait ScriptedConnector::WaitReadable(std::uint8_t, std::int64_t timeoutMs) {
    const std::int64_t deadline = clock_.NowMs() + timeoutMs;
    if (!pending_.empty() && pending_.front().atMs <= deadline) {
        // At time 4, a piece due at 10 advances the clock by 6. One that is overdue gives a
        // negative difference, clamped so that the clock never goes back.
        clock_.Advance(std::max<std::int64_t>(0, pending_.front().atMs - clock_.NowMs()));
        return ReadableWait::kReadable;
    }
    clock_.Advance(timeoutMs);
    return ReadableWait::kTimedOut;
}

}  // namespace kavrim::test
