// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/SequenceTable.h"

#include "core/engine/CalibrationLoop.h"
#include "core/engine/ClearJournalsSequence.h"
#include "core/engine/DeviceSequences.h"
#include "core/engine/JournalSequences.h"
#include "core/engine/MeasurementPolling.h"
#include "core/engine/SensorSequences.h"
#include "core/engine/SensorValueSequences.h"
#include "core/engine/TerminalSequence.h"

namespace kavrim {
namespace {

struct SequenceEntry {
    LinkState linkState;
    SequenceRun run;
};

// The worker's table: which module runs for which link state. An operation whose link state has
// no entry is refused.
constexpr SequenceEntry kSequences[] = {
    {kSeqReadSensorParameters, &RunReadSensorParameters},
    {kSeqWriteSensorParameters, &RunWriteSensorParameters},
    {kSeqReadEventJournal, &RunReadEventJournal},
    {kSeqReadMeasurementJournal, &RunReadMeasurementJournal},
    {kSeqClearJournals, &RunClearJournals},
    {kSeqReadDeviceParameters, &RunReadDeviceParameters},
    {kSeqMeasurements, &RunMeasurements},
    {kSeqWriteDeviceParameters, &RunWriteDeviceParameters},
    {kSeqRereadSensor, &RunRereadSensor},
    {kSeqCalibrationLoop, &RunCalibrationLoop},
    {kSeqReadSensorValue, &RunReadSensorValue},
    {kSeqWriteSensorValue, &RunWriteSensorValue},
    {kSeqSensorLog, &RunSensorLog},
    {kSeqTerminal, &RunTerminalExchange},
    {kSeqLoadFactorySettings, &RunLoadFactorySettings},
    {kSeqSaveFactorySettings, &RunSaveFactorySettings},
};

}  // namespace

SequenceRun FindSequence(LinkState linkState) {
    for (const SequenceEntry& entry : kSequences) {
        if (entry.linkState == linkState) {
            return entry.run;
        }
    }
    return nullptr;
}

}  // namespace kavrim
