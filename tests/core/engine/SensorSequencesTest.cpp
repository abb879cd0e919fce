// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor sequences on a scripted detector: the order of their commands and hooks, and what
// a failing or silent module leaves behind, to the exchange.

#include <gtest/gtest.h>

#include "SensorWorker.h"
#include "core/engine/SensorSequences.h"
#include "core/engine/SensorValueSequences.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim::test {
namespace {

using Lines = std::vector<std::string>;
using Hooks = std::vector<int>;

// The order of the scripted answers is the order of the requests. V1 stays unanswered, which is
// what makes the sequence ask for S1 after C2; the identification and the channel record, read
// over Modbus, come last.
TEST(SensorSequencesTest, ReadSensorParametersReadsS1OnlyForAMissingV1AndTheChannelRecord) {
    SensorWorker worker;
    // The argument is a position among the channels present, not a channel number. Mask 0b1101 has
    // bits 0, 2 and 3 set, so position 1 is bit 2, which is selected as "cal,3"; the channel
    // record is still taken at position 1.
    worker.context.Locked([](EngineRecords& records) { records.operationArgument = 1; });
    worker.AnswerLine("@RASW 3");
    worker.AnswerLine("@RACA 630-08-0");
    worker.AnswerLine("@RAKS Elchem");
    worker.AnswerLine("@RAUT ppm");
    // One silence is enough, because a parameter read is not repeated: the next scripted answer
    // already belongs to C1.
    worker.link->Silence();  // V1
    worker.AnswerLine("@RAC1 0");
    worker.AnswerLine("@RAV2 2000");
    worker.AnswerLine("@RAC2 50");
    worker.AnswerLine("@RAS1 1000");
    worker.AnswerIdentification();
    // Two bytes for each register, all 7, so that a stored record can be told from one left at
    // zero.
    worker.AnswerRead(Bytes(2 * detector::kChannelRecordRegisters, 7));

    worker.Run(&RunReadSensorParameters, kSeqReadSensorParameters);

    EXPECT_EQ(worker.Lines(), (Lines{"@MWSW cal,3", "@RRCA", "@RRKS", "@RRUT", "@RRV1", "@RRC1",
                                     "@RRV2", "@RRC2", "@RRS1", "@IRID", "modbus"}));
    // Function 4 reads input registers; the address is the record base plus the position, 1, not
    // plus the selected number, 3.
    EXPECT_EQ(worker.Requests().back(),
              (ScriptedWorker::Request{4, detector::kChannelRecordBase + 1}));
    // Nine sensor exchanges, the silent V1 among them, match the nine hooks 1; the identification
    // and the record read match the two hooks 2, and hook 0 closes the sequence.
    EXPECT_EQ(worker.hooks.hooks, (Hooks{1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 0}));
    EXPECT_EQ(worker.context.LinkState(), kLinkReady);
    const auto [sensor, device] = worker.context.Locked(
        [](const EngineRecords& records) { return std::pair(records.sensor, records.device); });
    // A missing V1 is only marked not valid. It does not fail the sequence, whose link state is
    // ready.
    EXPECT_FALSE(sensor.signalPoint1.valid);
    EXPECT_EQ(sensor.semiconductorPoint1.text, "1000");
    EXPECT_EQ(sensor.sensorType.text, "Elchem");
    EXPECT_TRUE(device.channelRecordValid[1]);
    EXPECT_EQ(device.channelRecords[1][0], 7);
}

// The selection is the step everything else depends on, so unlike a single parameter read it is
// repeated, and its loss fails the whole sequence.
TEST(SensorSequencesTest, ASilentSelectionEndsTheSequenceAfterThreeAttempts) {
    SensorWorker worker;
    for (int attempt = 0; attempt < 3; ++attempt) {
        worker.link->Silence();
    }
    worker.Run(&RunRereadSensor, kSeqRereadSensor);

    EXPECT_EQ(worker.Lines(), (Lines(3, "@MWSW cal,1")));
    // No hook 1, since no selection was answered; hook 0 goes out after a failure too.
    EXPECT_EQ(worker.hooks.hooks, (Hooks{10, 0}));
    EXPECT_EQ(worker.context.LinkState(), kLinkFailed);
}

// The channel to select comes from the mask in the common block. When the block is not valid the
// sequence reads it first, and three lost answers end it before any text line is sent.
TEST(SensorSequencesTest, WithoutTheCommonBlockNothingIsSelected) {
    SensorWorker worker;
    worker.context.Locked([](EngineRecords& records) { records.device.commonValid = false; });
    for (int attempt = 0; attempt < 3; ++attempt) {
        worker.link->Silence();  // the common block read
    }
    worker.Run(&RunReadSensorValue, kSeqReadSensorValue);

    EXPECT_EQ(worker.Lines(), (Lines(3, "modbus")));
    EXPECT_EQ(worker.hooks.hooks, (Hooks{0}));
    EXPECT_EQ(worker.context.LinkState(), kLinkFailed);
}

// Item 4 written, item 6 refused by the module: each item's outcome in the write result and in
// the SensorState, hook 3 before hook 1 for the failed one; nothing asked of the detector.
TEST(SensorSequencesTest, WriteSensorParametersRecordsEachItemsOutcome) {
    SensorWorker worker;
    worker.context.Locked([](EngineRecords& records) {
        // A valid old unit is put in place so that the failed write can be seen to drop its
        // validity and keep its text.
        records.sensor.measurementUnit = {"ppm", true};
        records.sensorWriteRecord.items[kAnalyteCodeItem] = {"7783-06-4", true};
        records.sensorWriteRecord.items[kMeasurementUnitItem] = {"mg/m3", true};
    });
    worker.AnswerLine("@RASW 1");
    worker.AnswerIdentification();
    worker.AnswerLine("@RACA 7783-06-4");
    // The unit write gets one attempt only: "@WCUT" appears once among the lines below.
    worker.link->Silence();

    worker.Run(&RunWriteSensorParameters, kSeqWriteSensorParameters);

    EXPECT_EQ(worker.Lines(),
              (Lines{"@MWSW cal,1", "@IRID", "@WCCA cal,7783-06-4", "@WCUT cal,mg/m3"}));
    // Hook 1 for the selection, 2 for the identification, then 1 and 3 for the written item, 3 and
    // 1 for the failed one, and 0 at the end.
    EXPECT_EQ(worker.hooks.hooks, (Hooks{1, 2, 1, 3, 3, 1, 0}));
    // A failed item does not fail the sequence; its outcome is found only in the write result.
    EXPECT_EQ(worker.context.LinkState(), kLinkReady);
    worker.context.Locked([](const EngineRecords& records) {
        EXPECT_EQ(records.writeResult.status[kAnalyteCodeItem], kWritten);
        EXPECT_EQ(records.writeResult.status[kMeasurementUnitItem], kWriteFailed);
        EXPECT_EQ(records.sensor.analyteCode.text, "7783-06-4");
        EXPECT_TRUE(records.sensor.analyteCode.valid);
        // Marked not valid before the write, its text as it was.
        EXPECT_FALSE(records.sensor.measurementUnit.valid);
        EXPECT_EQ(records.sensor.measurementUnit.text, "ppm");
    });
}

// The module is already selected when the detector fails to identify itself. Three attempts are
// made, and the sequence then ends before "@WCCA" is sent, although an item was waiting to be
// written.
TEST(SensorSequencesTest, AFailedIdentificationWritesNothing) {
    SensorWorker worker;
    worker.context.Locked([](EngineRecords& records) {
        records.sensorWriteRecord.items[kAnalyteCodeItem] = {"7783-06-4", true};
    });
    worker.AnswerLine("@RASW 1");
    for (int attempt = 0; attempt < 3; ++attempt) {
        worker.link->Silence();
    }
    worker.Run(&RunWriteSensorParameters, kSeqWriteSensorParameters);

    EXPECT_EQ(worker.Lines(), (Lines{"@MWSW cal,1", "@IRID", "@IRID", "@IRID"}));
    EXPECT_EQ(worker.context.LinkState(), kLinkFailed);
    EXPECT_EQ(worker.hooks.hooks, (Hooks{1, 0}));
}

// The factory commands go with their passwords and the retry flag; one that the module does not
// take is a failed sequence. An empty password is sent as it is.
TEST(SensorSequencesTest, FactoryCommandsAndTheirOutcome) {
    // One run: which sequence, the manufacturer password, whether the module answers, and the
    // lines and link state expected from it.
    struct Case {
        void (*run)(WorkerContext&);
        LinkState sequence;
        std::string manufacturer;
        bool answered;
        Lines lines;
        LinkState linkState;
    };
    // Loading carries the manufacturer password, saving the calibration password "cal". The
    // unanswered command is sent three times, unlike a parameter write, which is sent once.
    const Case cases[] = {
        {&RunLoadFactorySettings,
         kSeqLoadFactorySettings,
         "man",
         true,
         {"@MWSW cal,1", "@WMMC man,1"},
         kLinkReady},
        {&RunSaveFactorySettings,
         kSeqSaveFactorySettings,
         "man",
         true,
         {"@MWSW cal,1", "@CSMC cal,1"},
         kLinkReady},
        {&RunLoadFactorySettings,
         kSeqLoadFactorySettings,
         "",
         false,
         {"@MWSW cal,1", "@WMMC ,1", "@WMMC ,1", "@WMMC ,1"},
         kLinkFailed},
    };
    for (const Case& c : cases) {
        SensorWorker worker;
        // Replaces the "man" that SensorWorker sets, which the empty password case needs.
        worker.context.Locked(
            [&](EngineRecords& records) { records.passwords.manufacturer = c.manufacturer; });
        worker.AnswerLine("@RASW 1");
        if (c.answered) {
            worker.AnswerLine("@RAMC 1");
        } else {
            for (int attempt = 0; attempt < 3; ++attempt) {
                worker.link->Silence();
            }
        }
        worker.Run(c.run, c.sequence);
        EXPECT_EQ(worker.Lines(), c.lines);
        EXPECT_EQ(worker.context.LinkState(), c.linkState);
        // The hooks are the same for success and failure; only the link state tells them apart.
        EXPECT_EQ(worker.hooks.hooks, (Hooks{1, 0}));
    }
}

// A stop set before the start prevents even the selection. It does not count as a failure: the
// link state ends as ready, and hook 0 is still called.
TEST(SensorSequencesTest, AFactoryCommandAfterAStopSendsNothing) {
    SensorWorker worker;
    worker.context.StopEvent().Set();
    worker.Run(&RunSaveFactorySettings, kSeqSaveFactorySettings);
    EXPECT_TRUE(worker.Lines().empty());
    EXPECT_EQ(worker.context.LinkState(), kLinkReady);
    EXPECT_EQ(worker.hooks.hooks, (Hooks{0}));
}

// Three lines and the end line: four "@WCL1", the header discarded, two records, hook 11 with
// the count after each.
TEST(SensorSequencesTest, TheInternalLogDiscardsItsHeaderAndEndsAtTheEndLine) {
    SensorWorker worker;
    // Five lines left from an earlier log: the final size of 2 shows that they were removed rather
    // than added to.
    worker.context.Locked([](EngineRecords& records) { records.intlog.resize(5); });
    worker.AnswerLine("@RASW 1");
    worker.AnswerLine("LOG;3;0;5");
    // The blank middle field must become an empty text with no value, not a zero.
    worker.AnswerLine("1.5; ;2.5");
    worker.AnswerLine("1.75;0;2");
    worker.AnswerLine("@RAL1 END");

    worker.Run(&RunSensorLog, kSeqSensorLog);

    EXPECT_EQ(worker.Lines(),
              (Lines{"@MWSW cal,1", "@WCL1 cal,1", "@WCL1 cal,1", "@WCL1 cal,1", "@WCL1 cal,1"}));
    // The first hook 11 comes before the selection's hook 1. The next two belong to the two
    // records; the header and the end line add none.
    EXPECT_EQ(worker.hooks.hooks, (Hooks{11, 1, 11, 11, 0}));
    EXPECT_EQ(worker.context.LinkState(), kLinkReady);
    const SensorIntlog log =
        worker.context.Locked([](const EngineRecords& records) { return records.intlog; });
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].texts, (std::array<std::string, 3>{"1.5", "", "2.5"}));
    EXPECT_FALSE(log[0].hasValue[1]);
    EXPECT_FLOAT_EQ(log[1].values[0], 1.75f);
}

// A log that is not answered at all (here not even asked for, without a calibration password)
// is a failure, unlike one that ends.
TEST(SensorSequencesTest, WithoutACalibrationPasswordTheLogIsNotAskedFor) {
    SensorWorker worker;
    worker.context.Locked([](EngineRecords& records) { records.passwords.calibration.clear(); });
    worker.AnswerLine("@RASW 1");
    worker.Run(&RunSensorLog, kSeqSensorLog);
    // The selection goes out even with an empty password; only the log command is held back.
    EXPECT_EQ(worker.Lines(), (Lines{"@MWSW ,1"}));
    EXPECT_EQ(worker.hooks.hooks, (Hooks{11, 1, 0}));
    EXPECT_EQ(worker.context.LinkState(), kLinkFailed);
}

// A module that never sends the end line: the read gives up after its bound, as a failure.
TEST(SensorSequencesTest, ALogWithoutEndStopsAtItsBound) {
    SensorWorker worker;
    worker.AnswerLine("@RASW 1");
    // The answers are queued as the requests are written, so the script cannot run out before the
    // bound is reached. Index 0 is the selection, which has its answer already.
    worker.link->OnWrite([&](std::size_t index) {
        if (index > 0) {
            worker.AnswerLine("1;2;3");
        }
    });
    worker.Run(&RunSensorLog, kSeqSensorLog);
    EXPECT_EQ(worker.context.LinkState(), kLinkFailed);
    // The lines read up to the bound stay in the log although the sequence failed.
    EXPECT_EQ(
        worker.context.Locked([](const EngineRecords& records) { return records.intlog.size(); }),
        kMaxIntlogLines);
}

// Code 17 with K2 empty: four writes; K2 left empty and not valid, the others as answered.
TEST(SensorSequencesTest, ACoefficientWriteSkipsAnEmptyValue) {
    SensorWorker worker;
    worker.context.Locked([](EngineRecords& records) {
        // K2 starts with a valid value, so the test can tell clearing it from leaving it alone.
        records.sensor.polynomial[2] = "9";
        records.sensor.polynomialValid[2] = true;
        // Code 17 takes five values at once, in the order K0 to K4.
        records.sensorWriteRequest = {17, {"1", "2", "", "4", "5"}};
    });
    worker.AnswerLine("@RASW 1");
    worker.AnswerLine("@RAK0 1");
    // One attempt for K1, after which the sequence goes on with K3 instead of ending.
    worker.link->Silence();  // K1 refused
    worker.AnswerLine("@RAK3 4");
    worker.AnswerLine("@RAK4 5");

    worker.Run(&RunWriteSensorValue, kSeqWriteSensorValue);

    EXPECT_EQ(worker.Lines(),
              (Lines{"@MWSW cal,1", "@WCK0 cal,1", "@WCK1 cal,2", "@WCK3 cal,4", "@WCK4 cal,5"}));
    // Six hooks 1 for five lines sent: do not take their number for the number of exchanges.
    EXPECT_EQ(worker.hooks.hooks, (Hooks{1, 1, 1, 1, 1, 1, 0}));
    const SensorState sensor =
        worker.context.Locked([](const EngineRecords& records) { return records.sensor; });
    EXPECT_EQ(sensor.polynomial, (std::array<std::string, 5>{"1", "", "", "4", "5"}));
    EXPECT_EQ(sensor.polynomialValid, (std::array<bool, 5>{true, false, false, true, true}));
}

// The heater switched on empties the internal log (hook 11 with 0 after hook 1); a heater that
// stays off does not.
TEST(SensorSequencesTest, AHeaterSwitchedOnEmptiesTheInternalLog) {
    // Both runs ask for "2" and differ only in the answer, so it is the state the module reports,
    // not the one requested, that decides whether the log is emptied.
    for (const std::string answer : {"2", "0"}) {
        SensorWorker worker;
        worker.context.Locked([](EngineRecords& records) {
            records.intlog.resize(3);
            records.sensorWriteRequest = {18, {"2"}};
        });
        worker.AnswerLine("@RASW 1");
        worker.AnswerLine("@RAWH " + answer);
        worker.Run(&RunWriteSensorValue, kSeqWriteSensorValue);

        const bool emptied = answer != "0";
        // With the answer "0" hook 11 is absent altogether and the three lines remain.
        EXPECT_EQ(worker.hooks.hooks, emptied ? (Hooks{1, 1, 11, 0}) : (Hooks{1, 1, 0}));
        EXPECT_EQ(worker.context.Locked(
                      [](const EngineRecords& records) { return records.intlog.size(); }),
                  emptied ? 0u : 3u);
    }
}

// The usual selection comes first and must succeed. The second one, made by code 39, is sent once,
// and its silence neither repeats it nor fails the sequence.
TEST(SensorSequencesTest, ChannelSelectionByWriteCodeGoesOnWhateverTheAnswer) {
    SensorWorker worker;
    // The value is one less than the number sent: "3" goes out as "cal,4".
    worker.context.Locked([](EngineRecords& records) { records.sensorWriteRequest = {39, {"3"}}; });
    worker.AnswerLine("@RASW 1");
    worker.link->Silence();
    worker.Run(&RunWriteSensorValue, kSeqWriteSensorValue);
    EXPECT_EQ(worker.Lines(), (Lines{"@MWSW cal,1", "@MWSW cal,4"}));
    EXPECT_EQ(worker.hooks.hooks, (Hooks{1, 1, 0}));
    EXPECT_EQ(worker.context.LinkState(), kLinkReady);
}

}  // namespace
}  // namespace kavrim::test
