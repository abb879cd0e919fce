// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/base/WorkerTime.h"

namespace kavrim {

// What a link can tell fast pacing: whether bytes are waiting to be read.
enum class ReadableWait { kReadable, kTimedOut, kUnsupported };

class ReadableSource {
  public:
    // Waits at most timeoutMs for bytes to read. kUnsupported when the link cannot tell.
    virtual ReadableWait WaitReadable(std::uint8_t endpointKey, std::int64_t timeoutMs) {
        (void)endpointKey;
        (void)timeoutMs;
        return ReadableWait::kUnsupported;
    }

  protected:
    ~ReadableSource() = default;
};

enum class PacingMode {
    kFixed,  // sleep the whole interval before every read
    kFast,   // read as soon as bytes are there, within the same overall budget
};

// Every wait of the Modbus master and the text link goes through here: the pause before a read,
// the pause after a failed attempt and the pause between repeated writes. Each is a wait of the
// worker's time, so it ends at once when the worker is asked to stop.
class Pacing {
  public:
    static constexpr std::int64_t kReadIntervalMs = 100;
    static constexpr std::int64_t kFailedAttemptPauseMs = 500;
    static constexpr std::int64_t kRepeatedWritePauseMs = 100;
    // A link that can tell when bytes arrive cannot tell of a stop: fast pacing asks it in
    // slices this long and looks at the stop event between them.
    static constexpr std::int64_t kStopSliceMs = 20;

    explicit Pacing(Clock& clock = SteadyClock::Instance(), PacingMode mode = PacingMode::kFixed)
        : time_(clock), mode_(mode) {}
    explicit Pacing(const WorkerTime& time, PacingMode mode = PacingMode::kFixed)
        : time_(time), mode_(mode) {}

    void SetMode(PacingMode mode) { mode_ = mode; }
    PacingMode Mode() const { return mode_; }
    void SetTime(const WorkerTime& time) { time_ = time; }
    const WorkerTime& Time() const { return time_; }
    void SetClock(Clock& clock) { time_ = WorkerTime(clock, time_.StopEvent()); }
    Clock& GetClock() const { return time_.GetClock(); }
    bool StopRequested() const { return time_.StopRequested(); }

    // A pause that is the same in both modes; true when it ended because of a stop.
    bool Pause(std::int64_t ms) const { return time_.WaitOrStop(ms); }

    // Waits at most `ms` before a read: fixed pacing sleeps the whole time, fast pacing ends as
    // soon as bytes are readable. True when it ended because of a stop.
    bool AwaitBytes(ReadableSource& source, std::uint8_t endpointKey, std::int64_t ms) const;

    // The reads of one attempt: `polls` reads, each after kReadIntervalMs. In fast mode the
    // attempt has the same total budget, but each wait ends as soon as bytes are readable.
    class AnswerPolls {
      public:
        AnswerPolls(const Pacing& pacing, ReadableSource& source, std::uint8_t endpointKey,
                    int polls);
        // Waits before the next read; false when the attempt's budget is used up or the worker
        // is asked to stop.
        bool Next();
        // Tells how many bytes the read after the last wait brought.
        void NoteRead(std::size_t bytes) { lastReadEmpty_ = bytes == 0; }
        // When the attempt's answer time ends, on the worker's clock.
        std::int64_t DeadlineMs() const { return deadline_; }

      private:
        const Pacing& pacing_;
        ReadableSource& source_;
        std::uint8_t endpointKey_;
        int polls_;
        int pollsDone_ = 0;
        std::int64_t deadline_ = 0;
        bool lastReadEmpty_ = false;
    };

    AnswerPolls StartAnswerPolls(ReadableSource& source, std::uint8_t endpointKey,
                                 int polls) const {
        return AnswerPolls(*this, source, endpointKey, polls);
    }

  private:
    WorkerTime time_;
    PacingMode mode_;
};

}  // namespace kavrim
