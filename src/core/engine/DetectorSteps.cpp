// The detector's read steps: one register block each, stored into the device state.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/base/NumberText.h"
#include "core/engine/SensorModbusInterface.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim {

using namespace detector;

template <typename Exchange, typename Store>
bool SensorModbusInterface::ReadStep(bool mandatory, Exchange exchange, Store store) {
    if (StopRequested()) {
        return false;
    }
    const bool ok = exchange(mandatory);
    {
        TCsLock lock(dataLock_);
        store(ok);
    }
    if (!ok && mandatory) {
        return FailSequence();
    }
    OnDeviceStateChanged();
    return true;
}

bool SensorModbusInterface::StepIdentify(bool mandatory) {
    if (StopRequested()) {
        return false;
    }
    std::string value;
    const bool ok = master_.QueryText("@IRID", "@IAID", value, mandatory) && !value.empty();
    const auto unit = static_cast<std::uint8_t>(ok ? LeadingInteger(value) : 0);
    if (ok) {
        unitIdentifier_ = unit;
    }
    identified_ = ok;
    {
        TCsLock lock(dataLock_);
        device_.identifier = unit;
        device_.identifierValid = ok;
    }
    if (!ok && mandatory) {
        return FailSequence();
    }
    OnDeviceStateChanged();
    return true;
}

bool SensorModbusInterface::StepReadFirmwareVersion() {
    std::string text;
    return ReadStep(
        false,
        [&](bool retry) {
            return master_.ReadText(UnitIdentifier(), kFirmwareVersion, text, retry) == 0;
        },
        [&](bool ok) {
            device_.firmwareVersion = ok ? text : std::string();
            device_.firmwareVersionValid = ok;
        });
}

bool SensorModbusInterface::StepReadModuleFirmwareVersion() {
    std::string text;
    return ReadStep(
        false,
        [&](bool retry) {
            return master_.ReadText(UnitIdentifier(), kModuleFirmwareVersion, text, retry) == 0;
        },
        [&](bool ok) {
            device_.moduleFirmwareVersion = ok ? text : std::string();
            device_.moduleFirmwareVersionValid = ok;
        });
}

bool SensorModbusInterface::StepReadClock(bool mandatory) {
    std::uint32_t clock = 0;
    return ReadStep(
        mandatory,
        [&](bool retry) { return master_.ReadPair(UnitIdentifier(), kClock, clock, retry) == 0; },
        [&](bool ok) {
            device_.clock = ok ? clock : 0;
            if (ok) {
                device_.timeOfReading = std::time(nullptr);
            }
            device_.clockValid = ok;
        });
}

bool SensorModbusInterface::StepReadVerificationDate() {
    std::uint32_t date = 0;
    return ReadStep(
        false,
        [&](bool retry) {
            return master_.ReadPair(UnitIdentifier(), kVerificationDate, date, retry) == 0;
        },
        [&](bool ok) {
            device_.verificationDate = ok ? date : 0;
            device_.verificationDateValid = ok;
        });
}

bool SensorModbusInterface::StepReadSerialNumber() {
    std::array<std::uint8_t, 2 * kSerialNumberRegisters> image{};
    return ReadStep(
        false,
        [&](bool retry) {
            return master_.ReadImage(UnitIdentifier(), kSerialNumber, kSerialNumberRegisters,
                                     image.data(), retry) == 0;
        },
        [&](bool ok) {
            const auto* text = reinterpret_cast<const char*>(image.data());
            device_.serialNumber = ok ? std::string(text, strnlen(text, image.size())) : "";
            device_.serialNumberValid = ok;
        });
}

bool SensorModbusInterface::StepReadDevEui() {
    std::array<std::uint8_t, 2 * kDevEuiRegisters> image{};
    return ReadStep(
        false,
        [&](bool retry) {
            return master_.ReadImage(UnitIdentifier(), kDevEui, kDevEuiRegisters, image.data(),
                                     retry) == 0;
        },
        [&](bool ok) {
            std::string text;
            // An all-zero DevEUI means the detector has none.
            if (ok && std::any_of(image.begin(), image.end(), [](std::uint8_t b) { return b; })) {
                for (const std::uint8_t byte : image) {
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02X", byte);
                    text += hex;
                }
            }
            device_.devEui = text;
            device_.devEuiValid = ok;
        });
}

bool SensorModbusInterface::StepReadCommonBlock(bool mandatory) {
    CommonBlock block{};
    return ReadStep(
        mandatory,
        [&](bool retry) {
            return master_.ReadImage(UnitIdentifier(), kCommonBlock, kCommonBlockRegisters,
                                     block.data(), retry) == 0;
        },
        [&](bool ok) {
            if (ok) {
                device_.common = block;
            }
            device_.commonValid = ok;
        });
}

bool SensorModbusInterface::StepReadCommunicationBlock() {
    CommunicationBlock block{};
    return ReadStep(
        false,
        [&](bool retry) {
            return master_.ReadImage(UnitIdentifier(), kCommunicationBlock,
                                     kCommunicationBlockRegisters, block.data(), retry) == 0;
        },
        [&](bool ok) {
            if (ok) {
                device_.communication = block;
            }
            device_.communicationValid = ok;
        });
}

bool SensorModbusInterface::StepReadLoRaWanBlock() {
    LoRaWanBlock block{};
    return ReadStep(
        false,
        [&](bool retry) {
            return master_.ReadImage(UnitIdentifier(), kLoRaWanBlock, kLoRaWanBlockRegisters,
                                     block.data(), retry) == 0;
        },
        [&](bool ok) {
            if (ok) {
                device_.lorawan = block;
            }
            device_.lorawanValid = ok;
        });
}

bool SensorModbusInterface::StepReadChannelRecord(int slot) {
    ChannelRecord record{};
    const auto index = static_cast<std::size_t>(slot);
    return ReadStep(
        false,
        [&](bool retry) {
            return master_.ReadImage(UnitIdentifier(),
                                     static_cast<std::uint16_t>(kChannelRecordBase + slot),
                                     kChannelRecordRegisters, record.data(), retry) == 0;
        },
        [&](bool ok) {
            if (ok) {
                device_.channelRecords[index] = record;
            }
            device_.channelRecordValid[index] = ok;
        });
}

bool SensorModbusInterface::StepReadChannelRecords() {
    int polled = 0;
    {
        TCsLock lock(dataLock_);
        polled = PolledChannelCount(device_.common);
    }
    for (int slot = 0; slot < polled; ++slot) {
        if (!StepReadChannelRecord(slot)) {
            return false;
        }
    }
    return true;
}

bool SensorModbusInterface::StepReadJournalIndexes(bool mandatory) {
    std::array<std::uint8_t, 2 * kJournalIndexesRegisters> image{};
    return ReadStep(
        mandatory,
        [&](bool retry) {
            return master_.ReadImage(UnitIdentifier(), kJournalIndexes, kJournalIndexesRegisters,
                                     image.data(), retry) == 0;
        },
        [&](bool ok) {
            if (ok) {
                for (std::size_t i = 0; i < kJournalIndexCount; ++i) {
                    device_.journalIndexes[i] = LoadLe32(image.data() + 4 * i);
                }
            }
            device_.journalIndexesValid = ok;
        });
}

bool SensorModbusInterface::StepReadEnvironment(bool mandatory) {
    std::array<std::uint8_t, kEnvironmentBlockSize> image{};
    return ReadStep(
        mandatory,
        [&](bool retry) {
            return master_.ReadImage(UnitIdentifier(), kEnvironment, kEnvironmentRegisters,
                                     image.data(), retry) == 0;
        },
        [&](bool ok) {
            if (ok) {
                device_.temperature = LoadLe32(image.data());
                device_.humidity = LoadLe32(image.data() + 4);
                device_.pressure = LoadLe32(image.data() + 8);
                device_.batteryState = image[12];
                device_.batteryCharge = image[13];
                device_.batteryVoltage = LoadLe32(image.data() + 14);
                device_.batteryTemperature = LoadLeI32(image.data() + 18);
            }
            device_.environmentValid = ok;
        });
}

bool SensorModbusInterface::StepReadPosition(bool mandatory) {
    std::array<std::uint8_t, kPositionBlockSize> image{};
    return ReadStep(
        mandatory,
        [&](bool retry) {
            return master_.ReadImage(UnitIdentifier(), kPosition, kPositionRegisters, image.data(),
                                     retry) == 0;
        },
        [&](bool ok) {
            if (ok) {
                device_.latitude = LoadLe32(image.data());
                device_.longitude = LoadLe32(image.data() + 4);
                device_.glonass = LoadLeI32(image.data() + 8);
                device_.positionReserved = LoadLeI32(image.data() + 12);
            }
            device_.positionValid = ok;
        });
}

bool SensorModbusInterface::StepReadChannelStatus(bool mandatory) {
    int polled = 0;
    {
        TCsLock lock(dataLock_);
        polled = PolledChannelCount(device_.common);
    }
    std::array<std::uint8_t, 2 * kChannelStatusRegisters> image{};
    return ReadStep(
        mandatory,
        [&](bool retry) {
            // Without polled channels there is nothing to read, and nothing is missing.
            return polled == 0 ||
                   master_.ReadImage(UnitIdentifier(), kChannelStatus, kChannelStatusRegisters,
                                     image.data(), retry) == 0;
        },
        [&](bool ok) {
            device_.channelStatus.fill(0);
            if (ok) {
                std::copy_n(image.begin(), polled, device_.channelStatus.begin());
            }
            device_.channelStatusValid = ok;
        });
}

bool SensorModbusInterface::StepReadChannelValues(bool mandatory) {
    int polled = 0;
    {
        TCsLock lock(dataLock_);
        polled = PolledChannelCount(device_.common);
    }
    std::array<std::uint8_t, 4 * kChannelSlots> image{};
    return ReadStep(
        mandatory,
        [&](bool retry) {
            return polled == 0 || master_.ReadImage(UnitIdentifier(), kChannelValues,
                                                    static_cast<std::uint16_t>(2 * polled),
                                                    image.data(), retry) == 0;
        },
        [&](bool ok) {
            device_.channelValues.fill(kAbsentValue);
            if (ok) {
                for (int slot = 0; slot < polled; ++slot) {
                    device_.channelValues[static_cast<std::size_t>(slot)] =
                        LoadLe32(image.data() + 4 * slot);
                }
            }
            device_.channelValuesValid = ok;
        });
}

}  // namespace kavrim
