// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration loop against the stand-in detector's sensor modules, with the engine on a clock
// that skips its waits: the cycle times are the loop's own, and a 10 s cycle takes no real time.
#include <algorithm>
#include <functional>

#include "core/sensorproto/SensorWriteCodes.h"
#include "e2e/engine/SensorSimFixture.h"
#include "support/SkippingClock.h"
#include "support/TemporaryFolder.h"

namespace kavrim::e2e {
namespace {

using Texts = std::vector<std::string>;
using StateChangeList = std::vector<std::pair<std::int64_t, std::int64_t>>;

class LoopTest : public SensorSimFixture {
  protected:
    LoopTest() { engine.UseClock(clock); }

    // A semiconductor sensor in channel 1, answering each command `delayMs` late.
    void StartSemi(Link link, std::uint32_t delayMs = 0) {
        StartSensors(
            link,
            {{"channels",
              Json::array({{{"channel", 1},
                            {"module", {{"type", "Semi"}, {"answer_delay_ms", delayMs}}}}})}});
        engine.SetSensorChannel(0);
    }

    // Takes notifications until `condition` holds.
    void WaitUntil(const std::function<bool()>& condition, std::vector<Notification>& seen) {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (!condition()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            if (const auto notification = poster.Take(kWindow, std::chrono::milliseconds(50))) {
                seen.push_back(*notification);
            }
        }
    }

    // Takes notifications until `points` points were appended.
    void WaitForPoints(std::size_t points, std::vector<Notification>& seen) {
        for (std::size_t i = 0; i < points; ++i) {
            ASSERT_TRUE(WaitFor(kPointListChanged, seen)) << "point " << i;
        }
    }

    test::SkippingClock clock;
};

class LoopOverLinks : public LoopTest, public ::testing::WithParamInterface<Link> {};

INSTANTIATE_TEST_SUITE_P(Links, LoopOverLinks, ::testing::Values(Link::kTcp, Link::kPty),
                         [](const auto& caseInfo) { return LinkName(caseInfo.param); });

LoopMeasurementRequest Cyclic() {
    LoopMeasurementRequest request;
    request.cyclic = true;
    request.cyclePeriodMs = 10000;
    request.heatingTimeMs = 2000;
    request.concentration = true;
    request.converterValueCyclic = true;
    return request;
}

// Every cycle starts 10 s after the one before: the heater on, 2 s of heating, the converter and
// the concentration, the heater off right after. The converter value is read but not kept.
TEST_P(LoopOverLinks, CyclicTimingOnTheEnginesClock) {
    StartSemi(GetParam());
    const std::size_t mark = TraceSize();
    ASSERT_TRUE(engine.SetLoopRequest(Cyclic()));
    std::vector<Notification> notes;
    WaitForPoints(3, notes);
    const auto late = StopAndDrain();
    notes.insert(notes.end(), late.begin(), late.end());

    EXPECT_EQ(StateChanges(notes), (StateChangeList{{1, 16}}));
    const Texts texts = TextRequests(mark);
    ASSERT_GE(texts.size(), 13u);
    const Texts cycle = {"@WCWH ***,2", "@RRDV", "@RRDT", "@WCWH ***,0"};
    EXPECT_EQ(texts[0], "@MWSW ***,1");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((Texts(texts.begin() + 1 + 4 * i, texts.begin() + 5 + 4 * i)), cycle) << i;
    }
    // The waits of the loop: the rest of each period and each heating time.
    std::vector<std::int64_t> cycleStarts;
    std::size_t heatings = 0;
    for (const test::SkippingClock::Wait& wait : clock.Waits()) {
        if (wait.ms == 2000) {
            ++heatings;
        } else if (wait.ms > 2000) {
            cycleStarts.push_back(wait.atMs + wait.ms);
        }
    }
    ASSERT_GE(cycleStarts.size(), 3u);
    EXPECT_GE(heatings, 3u);
    for (std::size_t i = 1; i < cycleStarts.size(); ++i) {
        EXPECT_GE(cycleStarts[i] - cycleStarts[i - 1], 10000);
        EXPECT_LT(cycleStarts[i] - cycleStarts[i - 1], 10100);
    }
    const SensorCalibrationLoopMeasurements points = engine.CopyPoints();
    ASSERT_GE(points.Size(), 3u);
    EXPECT_TRUE(points[0].valid[0]);
    EXPECT_FALSE(points[0].valid[1]);
}

// A C1 calibration asked for while the cyclic loop runs is queued, not started: the loop goes
// on, the engine state stays, the loop is busy until the next cycle has sent it once, after
// the heating and before the reads; hook 0 tells both moments.
TEST_F(LoopTest, AQueuedCalibrationIsSentOnceAfterTheHeating) {
    StartSemi(Link::kTcp, 100);
    ASSERT_TRUE(engine.SetLoopRequest(Cyclic()));
    std::vector<Notification> notes;
    WaitForPoints(1, notes);

    ASSERT_TRUE(engine.WriteSensorValue({kCalibratePoint1Code, {"20"}}));
    EXPECT_EQ(engine.State(), kEngineCalibrationLoop);
    EXPECT_TRUE(engine.IsLoopBusy());
    EXPECT_FALSE(engine.CanStart(Operation::kReadSensorValue));
    EXPECT_FALSE(engine.ReadSensorValue(2));
    notes.clear();
    WaitForPoints(2, notes);
    EXPECT_FALSE(engine.IsLoopBusy());
    StopAndDrain();

    EXPECT_TRUE(StateChanges(notes).empty());
    EXPECT_GE(CountCode(notes, kSequenceEnded), 2u);
    const Texts texts = TextRequests();
    const auto calibration = std::find(texts.begin(), texts.end(), "@CSC1 ***,20");
    ASSERT_NE(calibration, texts.end());
    ASSERT_GE(calibration - texts.begin(), 1);
    ASSERT_GE(texts.end() - calibration, 4);
    EXPECT_EQ((Texts(calibration - 1, calibration + 4)),
              (Texts{"@WCWH ***,2", "@CSC1 ***,20", "@RRDV", "@RRDT", "@WCWH ***,0"}));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "@CSC1 ***,20"), 1);
    EXPECT_EQ(ModuleSetting(1, SensorParameter::C1), "20");
}

// A new request changes the running loop without a word; one with only the converter read of
// the cyclic mode is empty and stops it: back to idle, the point list emptied.
TEST_F(LoopTest, ANewRequestChangesTheLoopAndAnEmptyOneStopsIt) {
    StartSemi(Link::kTcp);
    LoopMeasurementRequest request;
    request.pollingPeriodMs = 500;
    request.concentration = true;
    ASSERT_TRUE(engine.SetLoopRequest(request));
    std::vector<Notification> notes;
    WaitForPoints(1, notes);

    request.ambientTemperature = true;
    ASSERT_TRUE(engine.SetLoopRequest(request));
    notes.clear();
    WaitUntil([&] { return engine.CopyPoints().Points().back().valid[2]; }, notes);
    EXPECT_TRUE(StateChanges(notes).empty());
    EXPECT_EQ(engine.LinkState(), kSeqCalibrationLoop);

    LoopMeasurementRequest empty;
    empty.converterValueCyclic = true;
    ASSERT_TRUE(engine.SetLoopRequest(empty));
    EXPECT_EQ(engine.State(), kEngineIdle);
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    EXPECT_TRUE(engine.CopyPoints().Empty());
    const auto late = StopAndDrain();
    EXPECT_EQ(StateChanges(late), (StateChangeList{{16, 1}}));
    EXPECT_EQ(HookCodes(late).back(), kPointListChanged);
}

// Another operation stops the loop and runs; the loop starts again from idle.
TEST_F(LoopTest, AnotherOperationStopsTheLoop) {
    StartSemi(Link::kTcp);
    LoopMeasurementRequest request;
    request.pollingPeriodMs = 0;
    request.concentration = true;
    ASSERT_TRUE(engine.SetLoopRequest(request));
    std::vector<Notification> notes;
    WaitForPoints(2, notes);

    RunToEnd([](Engine& e) { return e.ReadSensorValue(22); });
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    EXPECT_TRUE(engine.CopySensorState().heatingTemperature.valid);
    ASSERT_TRUE(engine.SetLoopRequest(request));
    WaitForPoints(1, notes);
    StopAndDrain();
}

// After 1000 points every new one removes the oldest.
TEST_F(LoopTest, ThePointListKeepsTheLastThousand) {
    StartSemi(Link::kTcp);
    LoopMeasurementRequest request;
    request.pollingPeriodMs = 0;
    request.concentration = true;
    ASSERT_TRUE(engine.SetLoopRequest(request));
    std::vector<Notification> notes;
    WaitForPoints(SensorCalibrationLoopMeasurements::kMaxPoints + 5, notes);
    StopAndDrain();

    EXPECT_EQ(engine.CopyPoints().Size(), SensorCalibrationLoopMeasurements::kMaxPoints);
    const auto last = engine.CopyLastPoints(3);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_TRUE(last.back().valid[0]);
    EXPECT_EQ(engine.CopyLastPoints(5000).size(), SensorCalibrationLoopMeasurements::kMaxPoints);
}

// The loop file: one line per point with the time and 30 fields; a path that cannot be written
// leaves the file closed and the loop running.
TEST_F(LoopTest, TheLoopFileHasALinePerPoint) {
    StartSemi(Link::kTcp);
    test::TemporaryFolder folder;
    LoopMeasurementRequest request;
    request.pollingPeriodMs = 0;
    request.concentration = true;
    request.ambientTemperature = true;
    request.writeToFile = true;
    request.filePath = folder.File("looplog.csv");
    ASSERT_TRUE(engine.SetLoopRequest(request));
    EXPECT_TRUE(engine.IsLoopFileOpen());
    std::vector<Notification> notes;
    WaitForPoints(3, notes);
    engine.StopLoopFile();
    EXPECT_FALSE(engine.IsLoopFileOpen());
    StopAndDrain();

    const std::string text = test::ReadFile(request.filePath);
    std::size_t lines = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 30) << line;
        EXPECT_NE(line.find(';', 19), std::string::npos);
        ++lines;
        start = end + 2;
    }
    EXPECT_GE(lines, 3u);

    request.filePath = folder.File("no-such-folder/looplog.csv");
    ASSERT_TRUE(engine.SetLoopRequest(request));
    EXPECT_FALSE(engine.IsLoopFileOpen());
    WaitForPoints(1, notes);
    StopAndDrain();
}

}  // namespace
}  // namespace kavrim::e2e
