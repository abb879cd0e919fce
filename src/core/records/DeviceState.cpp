// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/records/DeviceState.h"

#include <algorithm>

namespace kavrim {

void DeviceState::Reset() {
    identifier = 0;
    identifierValid = false;
    clock = 0;
    clockValid = false;
    verificationDate = 0;
    verificationDateValid = false;
    firmwareVersion.clear();
    firmwareVersionValid = false;
    moduleFirmwareVersion.clear();
    moduleFirmwareVersionValid = false;
    serialNumber.clear();
    serialNumberValid = false;
    devEui.clear();
    devEuiValid = false;
    // Only this one field of the common block is zeroed; its other fields keep their old contents
    // behind a false flag.
    SetCommonField(common, CommonField::kSensorsMask, 0);
    commonValid = false;
    communicationValid = false;
    lorawanValid = false;
    channelRecordValid.fill(false);
    journalIndexesValid = false;
    environmentValid = false;
    positionValid = false;
    channelStatus.fill(0);
    channelStatusValid = false;
    // Zero bits would read as the valid float 0.0, so empty slots get the absent marker.
    channelValues.fill(kAbsentValue);
    channelValuesValid = false;
}

// Only the flags count: a request with newModbusAddress filled in but writeAddress false still
// asks for nothing.
bool DeviceWriteRequest::AsksForAnything() const {
    return writeAddress || setClock || writeVerificationDate || writeSerialNumber || writeCommon ||
           writeCommunication || writeLoRaWan || clearJournals ||
           std::any_of(writeChannelRecord.begin(), writeChannelRecord.end(),
                       [](bool write) { return write; });
}

}  // namespace kavrim
