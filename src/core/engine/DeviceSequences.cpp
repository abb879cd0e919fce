// Reading and writing the detector's parameters.
#include "core/engine/SensorModbusInterface.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim {

// Which journals a device write clears: its request has one flag, and a detector prepared by
// a device write starts with both journals empty, so both go.
inline constexpr std::uint8_t kDeviceWriteJournalMask =
    detector::kJournalMaskEvents | detector::kJournalMaskMeasurements;

void SensorModbusInterface::RunReadDeviceParameters() {
    const bool completed =
        StepIdentify(true) && StepReadFirmwareVersion() && StepReadModuleFirmwareVersion() &&
        StepReadClock(false) && StepReadVerificationDate() && StepReadSerialNumber() &&
        StepReadDevEui() && StepReadCommonBlock(false) && StepReadCommunicationBlock() &&
        StepReadLoRaWanBlock() && StepReadJournalIndexes(false);
    if (completed) {
        EndSequence(kLinkReady);
    }
}

void SensorModbusInterface::RunWriteDeviceParameters() {
    DeviceWriteRequest request;
    {
        TCsLock lock(dataLock_);
        request = deviceWriteRequest_;
        // What is about to change is not known any more until it was written.
        device_.identifierValid = false;
        device_.clockValid = device_.clockValid && !request.setClock;
        device_.verificationDateValid =
            device_.verificationDateValid && !request.writeVerificationDate;
        device_.serialNumberValid = device_.serialNumberValid && !request.writeSerialNumber;
        device_.commonValid = device_.commonValid && !request.writeCommon;
        device_.communicationValid = device_.communicationValid && !request.writeCommunication;
        device_.lorawanValid = device_.lorawanValid && !request.writeLoRaWan;
        for (std::size_t slot = 0; slot < device_.channelRecordValid.size(); ++slot) {
            device_.channelRecordValid[slot] =
                device_.channelRecordValid[slot] && !request.writeChannelRecord[slot];
        }
        device_.journalIndexesValid = device_.journalIndexesValid && !request.clearJournals;
    }
    if (StopRequested()) {
        return;
    }
    if (!StepIdentify(true)) {
        return;
    }
    WriteDeviceItems(request);
}

void SensorModbusInterface::WriteDeviceItems(const DeviceWriteRequest& request) {
    const bool asksForAnything = request.AsksForAnything();
    if (asksForAnything) {
        if (StopRequested()) {
            return;
        }
        if (AccessWrite(true, true) != modbus::kResultSuccess) {
            FailSequence();
            return;
        }
    }
    bool going = true;
    if (going && request.writeAddress) {
        going = StepWriteModbusAddress(request.newModbusAddress);
    }
    if (going && request.setClock) {
        going = StepWriteClock();
    }
    if (going && request.writeVerificationDate) {
        going = StepWriteVerificationDate(request.verificationDate);
    }
    if (going && request.writeSerialNumber) {
        going = StepWriteSerialNumber(request.serialNumber);
    }
    for (int slot = 0; going && slot < detector::kChannelSlots; ++slot) {
        if (request.writeChannelRecord[static_cast<std::size_t>(slot)]) {
            going = StepWriteChannelRecord(slot,
                                           request.channelRecords[static_cast<std::size_t>(slot)]);
        }
    }
    if (going && request.writeCommon) {
        going = StepWriteCommonBlock(request.common);
    }
    if (going && request.writeCommunication) {
        going = StepWriteCommunicationBlock(request.communication);
    }
    if (going && request.writeLoRaWan) {
        going = StepWriteLoRaWanBlock(request.lorawan);
    }
    if (!going) {
        return;  // stopped: the rest stays not attempted, and no hook 0
    }
    if (request.clearJournals) {
        ClearJournalsCommand(kDeviceWriteJournalMask, false);
    }
    if (asksForAnything) {
        LockDetector();
    }
    EndSequence(kLinkReady);
}

}  // namespace kavrim
