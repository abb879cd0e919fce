// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/DeviceWriteSteps.h"

#include <algorithm>
#include <array>

#include "core/base/Log.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim::steps {
namespace {

using namespace detector;

// Which journals a device write clears: its request has one flag, and a detector prepared by
// a device write starts with both journals empty, so both go.
constexpr std::uint8_t kDeviceWriteJournalMask = kJournalMaskEvents | kJournalMaskMeasurements;

// One write item: stop check, the write, its outcome in the write result and, when written,
// in the device state; hooks 2 and 3. A write whose answer a stop cut short was sent but not
// confirmed: it counts as failed, and the items after it stay not attempted. False to end.
template <typename Write, typename Store>
bool WriteStep(WorkerContext& context, std::size_t item, Write write, Store store) {
    if (context.StopRequested()) {
        return false;
    }
    const bool ok = write();
    context.Locked([&](EngineRecords& records) {
        records.writeResult.status[item] = ok ? kWritten : kWriteFailed;
        if (ok) {
            store(records.device);
        }
    });
    context.Hooks().Notify(Hook::kDeviceStateChanged);
    context.Hooks().Notify(Hook::kDeviceWriteResultChanged);
    return !context.StopRequested();
}

template <std::size_t kBytes>
auto WriteImageOf(WorkerContext& context, std::uint16_t address, std::uint16_t registers,
                  const std::array<std::uint8_t, kBytes>& image) {
    return [&context, address, registers, &image] {
        return context.Master().WriteImage(context.Unit(), address, registers, image.data(),
                                           /*retry=*/false) == modbus::kResultSuccess;
    };
}

bool WriteModbusAddress(WorkerContext& context, std::uint32_t address) {
    const auto unit = static_cast<std::uint16_t>(address & 0xFFFF);
    if (context.StopRequested()) {
        return false;
    }
    const bool going = WriteStep(
        context, kItemModbusAddress,
        [&] {
            const bool ok = context.Master().WriteSingle(context.Unit(), kModbusAddress, unit,
                                                         /*retry=*/false) == 0;
            // The detector answers at its new address from now on.
            if (ok) {
                context.SetUnit(static_cast<std::uint8_t>(unit));
            }
            context.SetIdentified(ok);
            return ok;
        },
        [&](DeviceState& device) {
            device.identifier = unit;
            device.identifierValid = true;
        });
    // The address belongs to the detector, but pages that follow the sensor state learn of it
    // too.
    context.Hooks().Notify(Hook::kSensorStateChanged);
    return going;
}

bool WriteClock(WorkerContext& context) {
    std::uint32_t now = 0;
    return WriteStep(
        context, kItemClock,
        [&] {
            now = static_cast<std::uint32_t>(context.Time().WallNow());
            return context.Master().WritePair(context.Unit(), kClock, now, /*retry=*/false) == 0;
        },
        [&](DeviceState& device) {
            device.clock = now;
            device.timeOfReading = now;
            device.clockValid = true;
        });
}

bool WriteVerificationDate(WorkerContext& context, std::uint32_t date) {
    return WriteStep(
        context, kItemVerificationDate,
        [&] {
            return context.Master().WritePair(context.Unit(), kVerificationDate, date,
                                              /*retry=*/false) == 0;
        },
        [&](DeviceState& device) {
            device.verificationDate = date;
            device.verificationDateValid = true;
        });
}

bool WriteSerialNumber(WorkerContext& context, const std::string& serial) {
    std::array<std::uint8_t, 2 * kSerialNumberRegisters> image{};
    // A serial longer than two bytes per register is cut, and a shorter one leaves zeros at the
    // end of the image. The state gets the cut text without that padding, so it shows what the
    // detector was given.
    const std::string written = serial.substr(0, image.size());
    std::copy(written.begin(), written.end(), image.begin());
    return WriteStep(context, kItemSerialNumber,
                     WriteImageOf(context, kSerialNumber, kSerialNumberRegisters, image),
                     [&](DeviceState& device) {
                         device.serialNumber = written;
                         device.serialNumberValid = true;
                     });
}

bool WriteChannelRecord(WorkerContext& context, int slot, const ChannelRecord& record) {
    const auto index = static_cast<std::size_t>(slot);
    // The slot selects both the status entry and the register address, and each moves by one per
    // slot whatever the record's length: slot 2 uses kItemChannelRecord0 + 2 and
    // kChannelRecordBase + 2.
    return WriteStep(context, kItemChannelRecord0 + index,
                     WriteImageOf(context, static_cast<std::uint16_t>(kChannelRecordBase + slot),
                                  kChannelRecordRegisters, record),
                     [&](DeviceState& device) {
                         device.channelRecords[index] = record;
                         device.channelRecordValid[index] = true;
                     });
}

bool WriteCommonBlock(WorkerContext& context, const CommonBlock& block) {
    return WriteStep(context, kItemCommon,
                     WriteImageOf(context, kCommonBlock, kCommonBlockRegisters, block),
                     [&](DeviceState& device) {
                         device.common = block;
                         device.commonValid = true;
                     });
}

bool WriteCommunicationBlock(WorkerContext& context, const CommunicationBlock& block) {
    return WriteStep(
        context, kItemCommunication,
        WriteImageOf(context, kCommunicationBlock, kCommunicationBlockRegisters, block),
        [&](DeviceState& device) {
            device.communication = block;
            device.communicationValid = true;
        });
}

bool WriteLoRaWanBlock(WorkerContext& context, const LoRaWanBlock& block) {
    return WriteStep(context, kItemLoRaWan,
                     WriteImageOf(context, kLoRaWanBlock, kLoRaWanBlockRegisters, block),
                     [&](DeviceState& device) {
                         device.lorawan = block;
                         device.lorawanValid = true;
                     });
}

}  // namespace

void MarkItemsToWrite(DeviceState& device, const DeviceWriteRequest& request) {
    device.identifierValid = false;
    // From here on a flag can go from true to false but not back. A valid clock stays valid when
    // setClock is false; when it is true, the clock is unknown until WriteClock has stored a new
    // one.
    device.clockValid = device.clockValid && !request.setClock;
    device.verificationDateValid = device.verificationDateValid && !request.writeVerificationDate;
    device.serialNumberValid = device.serialNumberValid && !request.writeSerialNumber;
    device.commonValid = device.commonValid && !request.writeCommon;
    device.communicationValid = device.communicationValid && !request.writeCommunication;
    device.lorawanValid = device.lorawanValid && !request.writeLoRaWan;
    for (std::size_t slot = 0; slot < device.channelRecordValid.size(); ++slot) {
        device.channelRecordValid[slot] =
            device.channelRecordValid[slot] && !request.writeChannelRecord[slot];
    }
    // ClearJournalsCommand stores nothing in the device state, so unlike the written items the
    // indexes do not become valid again through the write itself.
    device.journalIndexesValid = device.journalIndexesValid && !request.clearJournals;
}

bool WriteDeviceItems(WorkerContext& context, const DeviceWriteRequest& request) {
    const bool asksForAnything = request.AsksForAnything();
    if (asksForAnything) {
        if (context.StopRequested()) {
            return false;
        }
        if (!UnlockDetector(context)) {
            return context.FailSequence();
        }
    }
    bool going = true;
    if (going && request.writeAddress) {
        going = WriteModbusAddress(context, request.newModbusAddress);
    }
    if (going && request.setClock) {
        going = WriteClock(context);
    }
    if (going && request.writeVerificationDate) {
        going = WriteVerificationDate(context, request.verificationDate);
    }
    if (going && request.writeSerialNumber) {
        going = WriteSerialNumber(context, request.serialNumber);
    }
    for (int slot = 0; going && slot < kChannelSlots; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        if (request.writeChannelRecord[index]) {
            going = WriteChannelRecord(context, slot, request.channelRecords[index]);
        }
    }
    if (going && request.writeCommon) {
        going = WriteCommonBlock(context, request.common);
    }
    if (going && request.writeCommunication) {
        going = WriteCommunicationBlock(context, request.communication);
    }
    if (going && request.writeLoRaWan) {
        going = WriteLoRaWanBlock(context, request.lorawan);
    }
    if (going && request.clearJournals) {
        ClearJournalsCommand(context, kDeviceWriteJournalMask, /*retry=*/false);
    }
    // The detector does not stay unlocked, not even when the write was stopped.
    if (asksForAnything) {
        context.DespiteStop([&] { LockDetector(context); });
    }
    // Stopped: the rest stays not attempted, and no hook 0.
    return !context.StopRequested();
}

std::uint8_t AccessWrite(WorkerContext& context, bool unlock, bool retry) {
    // The password is copied under the lock, so the lock is not held during the exchange.
    const std::string password =
        context.Locked([](const EngineRecords& records) { return records.passwords.device; });
    return context.Master().AccessWrite(context.Unit(), unlock, password, retry);
}

bool UnlockDetector(WorkerContext& context) {
    const std::uint64_t sentBefore = context.Master().RequestsSent();
    const std::uint8_t result = AccessWrite(context, /*unlock=*/true, /*retry=*/true);
    context.Locked([&](EngineRecords& records) { records.writeResult.unlockResult = result; });
    if (result == modbus::kResultSuccess) {
        return true;
    }
    // An unlock that went out may have been taken although its answer was lost or a stop cut
    // the wait for it: the detector is locked again whatever the answer.
    if (context.Master().RequestsSent() != sentBefore) {
        const ExchangeRecord refused = context.Master().LastExchange();
        context.DespiteStop([&] { LockDetector(context); });
        context.Master().RestoreLastExchange(refused);
    }
    return false;
}

void LockDetector(WorkerContext& context) {
    if (AccessWrite(context, /*unlock=*/false, /*retry=*/false) != modbus::kResultSuccess) {
        LogWarning("the detector could not be locked again after a protected write");
    }
}

std::uint8_t ClearJournalsCommand(WorkerContext& context, std::uint8_t mask, bool retry) {
    namespace fields = layout::command_register;
    // Code and mask are laid into one zeroed image and sent in a single request, so the detector
    // gets the command together with its argument.
    std::array<std::uint8_t, fields::kSize> command{};
    layout::StoreField(command, fields::kCode, kCommandClearJournals);
    layout::StoreField(command, fields::kArgument, mask);
    return context.Master().Transact(context.Unit(), modbus::kWriteMultipleRegisters, kCommand,
                                     kCommandRegisters, command.data(), nullptr, retry);
}

}  // namespace kavrim::steps
