#include "core/engine/DeviceSequences.h"

#include "core/engine/DetectorSteps.h"
#include "core/engine/DeviceWriteSteps.h"

namespace kavrim {

void RunReadDeviceParameters(WorkerContext& context) {
    using namespace steps;
    const bool completed = Identify(context, true) && ReadFirmwareVersion(context) &&
                           ReadModuleFirmwareVersion(context) && ReadClock(context, false) &&
                           ReadVerificationDate(context) && ReadSerialNumber(context) &&
                           ReadDevEui(context) && ReadCommonBlock(context, false) &&
                           ReadCommunicationBlock(context) && ReadLoRaWanBlock(context) &&
                           ReadJournalIndexes(context, false);
    if (completed) {
        context.EndSequence(kLinkReady);
    }
}

void RunWriteDeviceParameters(WorkerContext& context) {
    const DeviceWriteRequest request = context.Locked([](EngineRecords& records) {
        const DeviceWriteRequest& asked = records.deviceWriteRequest;
        DeviceState& device = records.device;
        // What is about to change is not known any more until it was written.
        device.identifierValid = false;
        device.clockValid = device.clockValid && !asked.setClock;
        device.verificationDateValid = device.verificationDateValid && !asked.writeVerificationDate;
        device.serialNumberValid = device.serialNumberValid && !asked.writeSerialNumber;
        device.commonValid = device.commonValid && !asked.writeCommon;
        device.communicationValid = device.communicationValid && !asked.writeCommunication;
        device.lorawanValid = device.lorawanValid && !asked.writeLoRaWan;
        for (std::size_t slot = 0; slot < device.channelRecordValid.size(); ++slot) {
            device.channelRecordValid[slot] =
                device.channelRecordValid[slot] && !asked.writeChannelRecord[slot];
        }
        device.journalIndexesValid = device.journalIndexesValid && !asked.clearJournals;
        return asked;
    });
    if (context.StopRequested() || !steps::Identify(context, true)) {
        return;
    }
    steps::WriteDeviceItems(context, request);
}

}  // namespace kavrim
