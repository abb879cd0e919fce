// Clearing the detector's journals: a protected command, then waiting until it is done.
#include <chrono>

#include "core/engine/SensorModbusInterface.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim {

using namespace detector;

namespace {

constexpr std::chrono::milliseconds kCommandPollInterval{100};
// The detector clears its flash in seconds; a command that still runs after this is taken as
// failed rather than polled for ever.
constexpr int kMaxCommandPolls = 1200;

bool ClearCommandRunning(const std::uint8_t* image) {
    const int command = image[0] | image[1] << 8;
    return command == kCommandClearJournals && image[3] == 1;
}

}  // namespace

void SensorModbusInterface::RunClearJournals() {
    bool events = false;
    bool measurements = false;
    {
        TCsLock lock(dataLock_);
        events = clearEventJournal_;
        measurements = clearMeJournal_;
    }
    const auto mask = static_cast<std::uint8_t>((events ? kJournalMaskEvents : 0) |
                                                (measurements ? kJournalMaskMeasurements : 0));
    if (!StepIdentify(true) || StopRequested()) {
        return;
    }
    if (AccessWrite(true, true) != modbus::kResultSuccess) {
        FailSequence();
        return;
    }
    if (ClearJournalsCommand(mask, true) != modbus::kResultSuccess) {
        LockDetector();
        FailSequence();
        return;
    }
    for (int poll = 0;; ++poll) {
        if (stopEvent_.WaitFor(kCommandPollInterval)) {
            linkState_ = kLinkReady;  // stopped while the detector works: leave it be
            return;
        }
        std::uint8_t image[4] = {};
        const bool read = master_.ReadImage(UnitIdentifier(), kCommand, kCommandRegisters, image,
                                            true) == modbus::kResultSuccess;
        if (!read || poll >= kMaxCommandPolls) {
            LockDetector();
            FailSequence();
            return;
        }
        if (!ClearCommandRunning(image)) {
            break;
        }
    }
    if (!stopEvent_.IsSet()) {
        LockDetector();
    }
    {
        TCsLock lock(dataLock_);
        if (events) {
            eventJournal_.Clear();
        }
        if (measurements) {
            meJournal_.Clear();
        }
    }
    if (events) {
        OnEventJournalProgress();
        OnEventJournalRecords();
    }
    if (measurements) {
        OnMeJournalProgress();
        OnMeJournalRecords();
    }
    EndSequence(kLinkReady);
}

}  // namespace kavrim
