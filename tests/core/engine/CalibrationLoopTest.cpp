// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration loop on a scripted detector and a virtual clock: its cycle times, the order of
// its commands, the queued calibration and the point it builds.

#include <gtest/gtest.h>

#include "SensorWorker.h"
#include "core/engine/CalibrationLoop.h"
#include "core/sensorproto/SensorWriteCodes.h"

namespace kavrim::test {
namespace {

using Lines = std::vector<std::string>;

// A cyclic loop of 10 s cycles with 2 s heating that reads the concentration and the converter
// value without keeping it, stopped when `cycles` cycles have switched the heater off.
struct ScriptedCyclicLoop {
    static constexpr int kCycles = 3;

    ScriptedCyclicLoop() {
        LoopMeasurementRequest request;
        request.cyclic = true;
        request.concentration = true;
        request.converterValueCyclic = true;
        worker.context.Locked([&](EngineRecords& records) { records.loopRequest = request; });
        worker.AnswerLine("@RASW 1");
        worker.link->OnWrite([this](std::size_t index) {
            if (index == stopAtWrite) {
                worker.context.StopEvent().Set();
            }
            const std::string line(worker.link->Writes()[index].bytes.begin(),
                                   worker.link->Writes()[index].bytes.end());
            if (line.starts_with("@WCWH cal,2")) {
                worker.AnswerLine("@RAWH 2");
            } else if (line.starts_with("@CSC1")) {
                worker.AnswerLine("@RAC1 20");
            } else if (line.starts_with("@RRDV")) {
                worker.AnswerLine("@RADV 1234");
            } else if (line.starts_with("@RRDT")) {
                worker.AnswerLine("@RADT 12.5");
            } else if (line.starts_with("@WCWH cal,0")) {
                worker.AnswerLine("@RAWH 0");
                if (++heaterOffs == kCycles) {
                    worker.context.StopEvent().Set();
                }
            }
        });
    }

    // Indexes of the writes whose line starts with `prefix`.
    std::vector<std::size_t> WritesOf(const std::string& prefix) const {
        std::vector<std::size_t> found;
        const Lines lines = worker.Lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].starts_with(prefix)) {
                found.push_back(i);
            }
        }
        return found;
    }

    SensorWorker worker;
    int heaterOffs = 0;
    std::size_t stopAtWrite = SIZE_MAX;  // a stop right after this write went out
};

class CyclicLoop : public ::testing::Test, protected ScriptedCyclicLoop {};

TEST_F(CyclicLoop, EveryCycleStartsOnePeriodAfterThePreviousAndMeasuresAfterTheHeating) {
    const std::int64_t start = worker.clock.NowMs();
    worker.Run(&RunCalibrationLoop, kSeqCalibrationLoop);

    const Lines cycle = {"@WCWH cal,2", "@RRDV", "@RRDT", "@WCWH cal,0"};
    Lines expected = {"@MWSW cal,1"};
    for (int i = 0; i < kCycles; ++i) {
        expected.insert(expected.end(), cycle.begin(), cycle.end());
    }
    // The stop came before the last switch-off was answered: it is sent once more on the way
    // out.
    expected.push_back("@WCWH cal,0");
    EXPECT_EQ(worker.Lines(), expected);
    const std::vector<std::size_t> heaterOn = WritesOf("@WCWH cal,2");
    const std::vector<std::size_t> converter = WritesOf("@RRDV");
    ASSERT_EQ(heaterOn.size(), static_cast<std::size_t>(kCycles));
    for (int i = 0; i < kCycles; ++i) {
        const auto n = static_cast<std::size_t>(i);
        EXPECT_EQ(worker.TimeOf(heaterOn[n]), start + 10000 * (i + 1));
        // The heater's answer, then two seconds of heating.
        EXPECT_GE(worker.TimeOf(converter[n]) - worker.TimeOf(heaterOn[n]), 2000);
        EXPECT_LT(worker.TimeOf(converter[n]) - worker.TimeOf(heaterOn[n]), 2100);
    }
    // Stopped in its third cycle: that cycle is not finished, and the loop ends as it always
    // does.
    EXPECT_EQ(worker.context.LinkState(), kLinkReady);
    EXPECT_EQ(worker.hooks.hooks.back(), 0);
    const SensorCalibrationLoopMeasurements points =
        worker.context.Locked([](const EngineRecords& records) { return records.points; });
    ASSERT_EQ(points.Size(), 2u);
    EXPECT_TRUE(points[0].valid[0]);
    EXPECT_FLOAT_EQ(points[0].Float(0), 12.5f);
    EXPECT_FALSE(points[0].valid[1]) << "the converter value of the cyclic mode is not kept";
}

// A stop anywhere in a cycle, the heater's own switching included, leaves the heater off: a
// switch-on that went out is followed by a switch-off, sent despite the stop.
TEST(CyclicLoopStopTest, AStopAnywhereInACycleLeavesTheHeaterOff) {
    const struct {
        std::size_t stopAt;
        const char* where;
        bool heaterSwitched;
    } cases[] = {
        {0, "selecting the module", false},
        {1, "switching the heater on", true},
        {2, "reading the converter value after the heating", true},
        {3, "reading the concentration", true},
        {4, "switching the heater off, before its answer", true},
        {5, "switching the heater on in the second cycle", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ScriptedCyclicLoop loop;
        loop.stopAtWrite = c.stopAt;
        loop.worker.Run(&RunCalibrationLoop, kSeqCalibrationLoop);

        const Lines lines = loop.worker.Lines();
        ASSERT_GT(lines.size(), c.stopAt);
        EXPECT_EQ(loop.worker.context.LinkState(), kLinkReady);
        if (!c.heaterSwitched) {
            EXPECT_TRUE(loop.WritesOf("@WCWH").empty());
            continue;
        }
        // The switch-off is the last line, and nothing but it came after the stop.
        EXPECT_EQ(lines.back(), "@WCWH cal,0");
        EXPECT_LE(lines.size(), c.stopAt + 2);
    }
}

// A queued C1 calibration goes once, after the heating and before the reads; the queue is then
// empty and hook 0 tells the panels.
TEST_F(CyclicLoop, AQueuedCalibrationIsSentOnceAtTheMeasuringMoment) {
    worker.context.Locked([](EngineRecords& records) {
        records.queuedCalibration = {kCalibratePoint1Code, {"20"}};
    });
    worker.Run(&RunCalibrationLoop, kSeqCalibrationLoop);

    const Lines lines = worker.Lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(
        (Lines(lines.begin(), lines.begin() + 6)),
        (Lines{"@MWSW cal,1", "@WCWH cal,2", "@CSC1 cal,20", "@RRDV", "@RRDT", "@WCWH cal,0"}));
    EXPECT_EQ(WritesOf("@CSC1").size(), 1u);
    EXPECT_EQ(worker.context.Locked(
                  [](const EngineRecords& records) { return records.queuedCalibration.code; }),
              0);
    // select, heater on (which empties the internal log), calibration, then hook 0 before the
    // reads.
    EXPECT_EQ((std::vector<int>(worker.hooks.hooks.begin(), worker.hooks.hooks.begin() + 5)),
              (std::vector<int>{1, 1, 11, 1, 0}));
}

// Outside the cyclic mode: the polling period from cycle start to cycle start, each read of the
// request in its order, a point with the values asked for; a request changed during a cycle
// counts from the next cycle on.
TEST(CalibrationLoopTest, PollsTheValuesAskedForAndTakesANewRequestFromTheNextCycle) {
    SensorWorker worker;
    LoopMeasurementRequest request;
    request.pollingPeriodMs = 500;
    request.concentration = true;
    request.ambientTemperature = true;
    request.voltages = true;
    worker.context.Locked([&](EngineRecords& records) { records.loopRequest = request; });
    worker.AnswerLine("@RASW 1");
    int concentrationReads = 0;
    worker.link->OnWrite([&](std::size_t index) {
        const std::string line(worker.link->Writes()[index].bytes.begin(),
                               worker.link->Writes()[index].bytes.end());
        if (line.starts_with("@RRDT")) {
            worker.AnswerLine("@RADT 1.25");
            if (++concentrationReads == 1) {
                worker.context.Locked([](EngineRecords& records) {
                    records.loopRequest.voltages = false;
                    records.loopRequest.ambientTemperature = false;
                });
            } else if (concentrationReads == 3) {
                worker.context.StopEvent().Set();
            }
        } else if (line.starts_with("@RRST")) {
            worker.AnswerLine("@ERST 63,0000000000000100");  // an error answer: no value
        } else if (line.starts_with("@RRPV")) {
            worker.AnswerLine("@RAPV 1.5,2.5,3.5");
        }
    });
    const std::int64_t start = worker.clock.NowMs();
    worker.Run(&RunCalibrationLoop, kSeqCalibrationLoop);

    EXPECT_EQ(worker.Lines(), (Lines{"@MWSW cal,1", "@RRDT", "@RRST", "@RRPV", "@RRDT", "@RRDT"}));
    EXPECT_EQ(worker.TimeOf(1), start + 500);
    EXPECT_EQ(worker.TimeOf(4), start + 1000);
    EXPECT_EQ(worker.TimeOf(5), start + 1500);
    const SensorCalibrationLoopMeasurements points =
        worker.context.Locked([](const EngineRecords& records) { return records.points; });
    ASSERT_EQ(points.Size(), 2u);
    EXPECT_FLOAT_EQ(points[0].Float(0), 1.25f);
    EXPECT_FALSE(points[0].valid[2]) << "an error answer has no value";
    EXPECT_TRUE(points[0].valid[5] && points[0].valid[6] && points[0].valid[7]);
    EXPECT_FLOAT_EQ(points[0].Float(7), 3.5f);
    EXPECT_TRUE(points[1].valid[0]);
    EXPECT_FALSE(points[1].valid[5]) << "no longer asked for";
}

}  // namespace
}  // namespace kavrim::test
