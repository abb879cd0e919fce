// SPDX-License-Identifier: GPL-3.0-or-later
// The answer polls of one attempt on a virtual clock: fixed pacing sleeps every interval, fast
// pacing reads as soon as bytes are there, within the same budget.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/base/Pacing.h"

namespace kavrim::test {
namespace {

constexpr int kPolls = 6;
constexpr std::int64_t kBudgetMs = kPolls * Pacing::kReadIntervalMs;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// A link whose bytes become readable at one moment of the virtual clock.
class ReadableAt final : public ReadableSource {
  public:
    ReadableAt(VirtualClock& clock, std::int64_t atMs) : clock_(clock), atMs_(atMs) {}

    ReadableWait WaitReadable(std::uint8_t endpointKey, std::int64_t timeoutMs) override {
        keys_.push_back(endpointKey);
        if (atMs_ - clock_.NowMs() <= timeoutMs) {
            clock_.Advance(atMs_ - clock_.NowMs());
            return ReadableWait::kReadable;
        }
        clock_.Advance(timeoutMs);
        return ReadableWait::kTimedOut;
    }
    const std::vector<std::uint8_t>& Keys() const { return keys_; }

  private:
    VirtualClock& clock_;
    std::int64_t atMs_;
    std::vector<std::uint8_t> keys_;
};

// A link that cannot tell whether bytes are waiting.
class CannotTell final : public ReadableSource {};

// Runs polls until the budget is used; each read brings `bytesPerRead`. Returns the poll times.
std::vector<std::int64_t> PollTimes(Pacing::AnswerPolls polls, VirtualClock& clock,
                                    std::size_t bytesPerRead) {
    std::vector<std::int64_t> times;
    while (polls.Next() && times.size() < 100) {
        times.push_back(clock.NowMs());
        polls.NoteRead(bytesPerRead);
    }
    return times;
}

TEST(PacingTest, FixedSleepsEveryIntervalWithoutAskingTheLink) {
    VirtualClock clock;
    const Pacing pacing(clock, PacingMode::kFixed);
    ReadableAt link(clock, 0);

    EXPECT_EQ(PollTimes(pacing.StartAnswerPolls(link, 1, kPolls), clock, 1),
              (std::vector<std::int64_t>{100, 200, 300, 400, 500, 600}));
    EXPECT_TRUE(link.Keys().empty());
}

TEST(PacingTest, FastReadsAsSoonAsBytesAreThere) {
    VirtualClock clock;
    const Pacing pacing(clock, PacingMode::kFast);
    ReadableAt link(clock, 30);
    auto polls = pacing.StartAnswerPolls(link, 7, kPolls);

    ASSERT_TRUE(polls.Next());
    EXPECT_EQ(clock.NowMs(), 30);
    // Asked in slices, so that a stop is seen between them; always with the caller's key.
    ASSERT_FALSE(link.Keys().empty());
    EXPECT_EQ(link.Keys(), std::vector<std::uint8_t>(link.Keys().size(), 7));
}

// A stop ends the waits of an attempt at once, in both modes.
TEST(PacingTest, AStopEndsTheWaitOfAnAttempt) {
    for (const PacingMode mode : {PacingMode::kFixed, PacingMode::kFast}) {
        VirtualClock clock;
        ManualResetEvent stop;
        const Pacing pacing(WorkerTime(clock, &stop), mode);
        ReadableAt silent(clock, kNever);
        auto polls = pacing.StartAnswerPolls(silent, 1, kPolls);
        ASSERT_TRUE(polls.Next());
        polls.NoteRead(0);
        const std::int64_t stoppedAt = clock.NowMs();

        stop.Set();

        EXPECT_FALSE(polls.Next());
        EXPECT_TRUE(pacing.Pause(Pacing::kFailedAttemptPauseMs));
        EXPECT_EQ(clock.NowMs(), stoppedAt);
    }
}

TEST(PacingTest, FastSpendsTheSameBudgetOnASilentLink) {
    VirtualClock clock;
    const Pacing pacing(clock, PacingMode::kFast);
    ReadableAt silent(clock, kNever);

    PollTimes(pacing.StartAnswerPolls(silent, 1, kPolls), clock, 0);

    EXPECT_EQ(clock.NowMs(), kBudgetMs);
}

TEST(PacingTest, FastFallsBackToIntervalsWhenTheLinkCannotTell) {
    VirtualClock clock;
    const Pacing pacing(clock, PacingMode::kFast);
    CannotTell link;

    EXPECT_EQ(PollTimes(pacing.StartAnswerPolls(link, 1, kPolls), clock, 0),
              (std::vector<std::int64_t>{100, 200, 300, 400, 500, 600}));
}

// A link that says "readable" but then yields nothing must not make the attempt spin.
TEST(PacingTest, FastSleepsAfterAnEmptyRead) {
    VirtualClock clock;
    const Pacing pacing(clock, PacingMode::kFast);
    ReadableAt alwaysReadable(clock, 0);

    const std::vector<std::int64_t> times =
        PollTimes(pacing.StartAnswerPolls(alwaysReadable, 1, kPolls), clock, 0);

    ASSERT_FALSE(times.empty());
    EXPECT_LE(times.size(), static_cast<std::size_t>(kPolls) + 1);
    EXPECT_EQ(clock.NowMs(), kBudgetMs);
}

TEST(PacingTest, PausesAreTheSameInBothModes) {
    for (const PacingMode mode : {PacingMode::kFixed, PacingMode::kFast}) {
        VirtualClock clock;
        const Pacing pacing(clock, mode);
        pacing.Pause(Pacing::kFailedAttemptPauseMs);
        EXPECT_EQ(clock.NowMs(), Pacing::kFailedAttemptPauseMs);
    }
}

}  // namespace
}  // namespace kavrim::test
