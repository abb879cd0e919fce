#include "core/engine/SequenceTable.h"

#include "core/engine/ClearJournalsSequence.h"
#include "core/engine/DeviceSequences.h"
#include "core/engine/JournalSequences.h"
#include "core/engine/MeasurementPolling.h"
#include "core/engine/TerminalSequence.h"

namespace kavrim {
namespace {

struct SequenceEntry {
    std::int32_t linkState;
    SequenceRun run;
};

// The worker's table: which module runs for which link state. The sensor sequences and the
// calibration loop join it as their modules are built; an operation whose link state has no
// entry is refused.
constexpr SequenceEntry kSequences[] = {
    {kSeqReadEventJournal, &RunReadEventJournal},
    {kSeqReadMeasurementJournal, &RunReadMeasurementJournal},
    {kSeqClearJournals, &RunClearJournals},
    {kSeqReadDeviceParameters, &RunReadDeviceParameters},
    {kSeqMeasurements, &RunMeasurements},
    {kSeqWriteDeviceParameters, &RunWriteDeviceParameters},
    {kSeqTerminal, &RunTerminalExchange},
};

}  // namespace

SequenceRun FindSequence(std::int32_t linkState) {
    for (const SequenceEntry& entry : kSequences) {
        if (entry.linkState == linkState) {
            return entry.run;
        }
    }
    return nullptr;
}

}  // namespace kavrim
