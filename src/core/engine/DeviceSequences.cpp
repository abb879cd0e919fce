// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/DeviceSequences.h"

#include "core/engine/DetectorSteps.h"
#include "core/engine/DeviceWriteSteps.h"

namespace kavrim {

void RunReadDeviceParameters(WorkerContext& context) {
    using namespace steps;
    const bool completed = Identify(context, kMandatory) && ReadFirmwareVersion(context) &&
                           ReadModuleFirmwareVersion(context) && ReadClock(context, kOptional) &&
                           ReadVerificationDate(context) && ReadSerialNumber(context) &&
                           ReadDevEui(context) && ReadCommonBlock(context, kOptional) &&
                           ReadCommunicationBlock(context) && ReadLoRaWanBlock(context) &&
                           ReadJournalIndexes(context, kOptional);
    if (completed) {
        context.EndSequence(kLinkReady);
    }
}

void RunWriteDeviceParameters(WorkerContext& context) {
    const DeviceWriteRequest request = context.Locked([](EngineRecords& records) {
        // What is about to change is not known any more until it was written.
        steps::MarkItemsToWrite(records.device, records.deviceWriteRequest);
        return records.deviceWriteRequest;
    });
    if (context.StopRequested() || !steps::Identify(context, kMandatory)) {
        return;
    }
    if (steps::WriteDeviceItems(context, request)) {
        context.EndSequence(kLinkReady);
    }
}

}  // namespace kavrim
