// The detector's write items and protected-write helpers.
#include <algorithm>
#include <ctime>

#include "core/base/Log.h"
#include "core/engine/SensorModbusInterface.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim {

using namespace detector;

template <typename Write, typename Store>
bool SensorModbusInterface::WriteStep(std::size_t item, Write write, Store store) {
    if (StopRequested()) {
        return false;
    }
    const bool ok = write();
    {
        TCsLock lock(dataLock_);
        writeResult_.status[item] = ok ? kWritten : kWriteFailed;
        if (ok) {
            store();
        }
    }
    OnDeviceStateChanged();
    OnDeviceWriteResultChanged();
    return true;
}

bool SensorModbusInterface::StepWriteModbusAddress(std::uint32_t address) {
    const auto unit = static_cast<std::uint16_t>(address & 0xFFFF);
    const bool going = WriteStep(
        kItemModbusAddress,
        [&] {
            const bool ok = master_.WriteSingle(UnitIdentifier(), kModbusAddress, unit, false) == 0;
            // The detector answers at its new address from now on.
            if (ok) {
                unitIdentifier_ = static_cast<std::uint8_t>(unit);
            }
            identified_ = ok;
            return ok;
        },
        [&] {
            device_.identifier = unit;
            device_.identifierValid = true;
        });
    // The address belongs to the detector, but pages that follow the sensor state learn of it
    // too.
    if (going) {
        OnSensorStateChanged();
    }
    return going;
}

bool SensorModbusInterface::StepWriteClock() {
    std::uint32_t now = 0;
    return WriteStep(
        kItemClock,
        [&] {
            now = static_cast<std::uint32_t>(std::time(nullptr));
            return master_.WritePair(UnitIdentifier(), kClock, now, false) == 0;
        },
        [&] {
            device_.clock = now;
            device_.timeOfReading = now;
            device_.clockValid = true;
        });
}

bool SensorModbusInterface::StepWriteVerificationDate(std::uint32_t date) {
    return WriteStep(
        kItemVerificationDate,
        [&] { return master_.WritePair(UnitIdentifier(), kVerificationDate, date, false) == 0; },
        [&] {
            device_.verificationDate = date;
            device_.verificationDateValid = true;
        });
}

bool SensorModbusInterface::StepWriteSerialNumber(const std::string& serial) {
    std::array<std::uint8_t, 2 * kSerialNumberRegisters> image{};
    const std::string written = serial.substr(0, image.size());
    std::copy(written.begin(), written.end(), image.begin());
    return WriteStep(
        kItemSerialNumber,
        [&] {
            return master_.WriteImage(UnitIdentifier(), kSerialNumber, kSerialNumberRegisters,
                                      image.data(), false) == 0;
        },
        [&] {
            device_.serialNumber = written;
            device_.serialNumberValid = true;
        });
}

bool SensorModbusInterface::StepWriteChannelRecord(int slot, const ChannelRecord& record) {
    const auto index = static_cast<std::size_t>(slot);
    return WriteStep(
        kItemChannelRecord0 + index,
        [&] {
            return master_.WriteImage(UnitIdentifier(),
                                      static_cast<std::uint16_t>(kChannelRecordBase + slot),
                                      kChannelRecordRegisters, record.data(), false) == 0;
        },
        [&] {
            device_.channelRecords[index] = record;
            device_.channelRecordValid[index] = true;
        });
}

bool SensorModbusInterface::StepWriteCommonBlock(const CommonBlock& block) {
    return WriteStep(
        kItemCommon,
        [&] {
            return master_.WriteImage(UnitIdentifier(), kCommonBlock, kCommonBlockRegisters,
                                      block.data(), false) == 0;
        },
        [&] {
            device_.common = block;
            device_.commonValid = true;
        });
}

bool SensorModbusInterface::StepWriteCommunicationBlock(const CommunicationBlock& block) {
    return WriteStep(
        kItemCommunication,
        [&] {
            return master_.WriteImage(UnitIdentifier(), kCommunicationBlock,
                                      kCommunicationBlockRegisters, block.data(), false) == 0;
        },
        [&] {
            device_.communication = block;
            device_.communicationValid = true;
        });
}

bool SensorModbusInterface::StepWriteLoRaWanBlock(const LoRaWanBlock& block) {
    return WriteStep(
        kItemLoRaWan,
        [&] {
            return master_.WriteImage(UnitIdentifier(), kLoRaWanBlock, kLoRaWanBlockRegisters,
                                      block.data(), false) == 0;
        },
        [&] {
            device_.lorawan = block;
            device_.lorawanValid = true;
        });
}

std::uint8_t SensorModbusInterface::AccessWrite(bool unlock, bool retry) {
    std::string password;
    {
        TCsLock lock(dataLock_);
        password = passwords_.device;
    }
    return master_.AccessWrite(UnitIdentifier(), unlock, password, retry);
}

void SensorModbusInterface::LockDetector() {
    if (AccessWrite(false, false) != modbus::kResultSuccess) {
        LogWarning("the detector could not be locked again after a protected write");
    }
}

std::uint8_t SensorModbusInterface::ClearJournalsCommand(std::uint8_t mask, bool retry) {
    const std::uint8_t command[4] = {kCommandClearJournals, 0, mask, 0};
    return master_.Transact(UnitIdentifier(), modbus::kWriteMultipleRegisters, kCommand,
                            kCommandRegisters, command, nullptr, retry);
}

}  // namespace kavrim
