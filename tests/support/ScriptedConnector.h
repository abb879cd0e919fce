// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Clock.h"
#include "core/transport/IConnector.h"

namespace kavrim::test {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text);

// A link whose detector follows a script, on a virtual clock. Each write takes the next scripted
// reply; the reply's pieces become readable at the write's time plus their delay. Reads return
// what has become readable, up to the capacity.
class ScriptedConnector final : public IConnector {
  public:
    struct Piece {
        std::int64_t delayMs = 0;
        Bytes bytes;
    };
    struct WriteRecord {
        std::int64_t atMs = 0;
        Bytes bytes;
        std::uint8_t unit = 0;  // the key the caller handed to Write
    };

    ScriptedConnector(VirtualClock& clock, bool serial) : clock_(clock), serial_(serial) {}

    // The reply to the next write that has no reply yet. An empty list is a silent detector.
    void Reply(std::vector<Piece> pieces) { replies_.push_back(std::move(pieces)); }
    void ReplyWhole(Bytes bytes, std::int64_t delayMs = 10) {
        Reply({{delayMs, std::move(bytes)}});
    }
    void Silence() { Reply({}); }
    // Bytes that are already waiting before anything is written.
    void Preload(Bytes bytes) { pending_.push_back({clock_.NowMs(), std::move(bytes)}); }
    void FailWrites(int count) { failWrites_ = count; }
    void FailReads(int count) { failReads_ = count; }
    // Called after each write is recorded, with its index (0 for the first write).
    void OnWrite(std::function<void(std::size_t)> hook) { onWrite_ = std::move(hook); }

    const std::vector<WriteRecord>& Writes() const { return writes_; }
    int Purges() const { return purges_; }
    int Reads() const { return reads_; }
    bool AllRepliesUsed() const { return replies_.empty(); }
    // Every key handed to Read, in order.
    const std::vector<std::uint8_t>& ReadUnits() const { return readUnits_; }

    void Close() override { closed_ = true; }
    bool Write(std::uint8_t unit, const std::uint8_t* bytes, std::size_t count) override;
    bool Read(std::uint8_t unit, std::uint8_t* buffer, std::size_t capacity,
              std::size_t& received) override;
    void PurgeInput() override;
    ReadableWait WaitReadable(std::uint8_t unit, std::int64_t timeoutMs) override;
    bool IsSerial() const override { return serial_; }

    std::uint8_t LastUnit() const { return lastUnit_; }

  private:
    struct Arrival {
        std::int64_t atMs;
        Bytes bytes;
    };

    VirtualClock& clock_;
    bool serial_;
    std::deque<std::vector<Piece>> replies_;
    std::deque<Arrival> pending_;
    std::vector<WriteRecord> writes_;
    int failWrites_ = 0;
    int failReads_ = 0;
    std::function<void(std::size_t)> onWrite_;
    std::vector<std::uint8_t> readUnits_;
    int purges_ = 0;
    int reads_ = 0;
    bool closed_ = false;
    std::uint8_t lastUnit_ = 0;
};

}  // namespace kavrim::test
