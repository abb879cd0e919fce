// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/DetectorSteps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/base/NumberText.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim::steps {
namespace {

using namespace detector;
using layout::LoadField;

// One read step: stop check, the exchange without the lock, the store under it, then hook 2 or,
// for a mandatory step that failed, the end of the sequence. An exchange that a stop cut short
// stores nothing and ends the sequence as stopped.
template <typename Exchange, typename Store>
bool ReadStep(WorkerContext& context, bool mandatory, Exchange exchange, Store store) {
    if (context.StopRequested()) {
        return false;
    }
    const bool ok = exchange(mandatory || context.RetryEveryRead());
    if (!ok && context.StopRequested()) {
        return false;
    }
    context.Locked([&](EngineRecords& records) { store(records.device, ok); });
    if (!ok && mandatory) {
        return context.FailSequence();
    }
    context.Hooks().Notify(Hook::kDeviceStateChanged);
    return true;
}

// A read of `registers` input registers at `address` into `image`, with the step's retry flag.
template <std::size_t kBytes>
auto ReadInto(WorkerContext& context, std::uint16_t address, std::uint16_t registers,
              std::array<std::uint8_t, kBytes>& image) {
    // The returned callable refers to the caller's image, which must outlive it. The image needs
    // two bytes for each register; its size is deduced but not compared with the register count.
    return [&context, address, registers, &image](bool retry) {
        return context.Master().ReadImage(context.Unit(), address, registers, image.data(),
                                          retry) == modbus::kResultSuccess;
    };
}

// Takes the data lock itself, so the steps call it before ReadStep and not from a store. The count
// comes from the last common block stored, whatever its valid flag says.
int PolledChannels(WorkerContext& context) {
    return context.Locked(
        [](const EngineRecords& records) { return PolledChannelCount(records.device.common); });
}

}  // namespace

bool Identify(WorkerContext& context, StepNeed need) {
    const bool mandatory = IsMandatory(need);
    if (context.StopRequested()) {
        return false;
    }
    std::string value;
    const bool ok = context.Master().QueryText("@IRID", "@IAID", value,
                                               mandatory || context.RetryEveryRead()) &&
                    !value.empty();
    if (!ok && context.StopRequested()) {
        return false;
    }
    const auto unit = static_cast<std::uint8_t>(ok ? LeadingInteger(value) : 0);
    if (ok) {
        context.SetUnit(unit);
    }
    context.SetIdentified(ok);
    context.Locked([&](EngineRecords& records) {
        records.device.identifier = unit;
        records.device.identifierValid = ok;
    });
    if (!ok && mandatory) {
        return context.FailSequence();
    }
    context.Hooks().Notify(Hook::kDeviceStateChanged);
    return true;
}

// The text is shared by both lambdas: the exchange fills it and the store copies it. A failure
// stores an empty text, so an earlier version does not linger.
bool ReadFirmwareVersion(WorkerContext& context) {
    std::string text;
    return ReadStep(
        context, false,
        [&](bool retry) {
            return context.Master().ReadText(context.Unit(), kFirmwareVersion, text, retry) == 0;
        },
        [&](DeviceState& device, bool ok) {
            device.firmwareVersion = ok ? text : std::string();
            device.firmwareVersionValid = ok;
        });
}

// Works like ReadFirmwareVersion, with its own register, text and flag; the two can succeed or
// fail independently.
bool ReadModuleFirmwareVersion(WorkerContext& context) {
    std::string text;
    return ReadStep(
        context, false,
        [&](bool retry) {
            return context.Master().ReadText(context.Unit(), kModuleFirmwareVersion, text, retry) ==
                   0;
        },
        [&](DeviceState& device, bool ok) {
            device.moduleFirmwareVersion = ok ? text : std::string();
            device.moduleFirmwareVersionValid = ok;
        });
}

bool ReadClock(WorkerContext& context, StepNeed need) {
    const bool mandatory = IsMandatory(need);
    std::uint32_t clock = 0;
    return ReadStep(
        context, mandatory,
        [&](bool retry) {
            return context.Master().ReadPair(context.Unit(), kClock, clock, retry) == 0;
        },
        [&](DeviceState& device, bool ok) {
            device.clock = ok ? clock : 0;
            if (ok) {
                device.timeOfReading = context.Time().WallNow();
            }
            device.clockValid = ok;
        });
}

// The value is kept as the raw number of seconds, the form VerificationDateText takes; a failed
// read stores 0 with the flag cleared.
bool ReadVerificationDate(WorkerContext& context) {
    std::uint32_t date = 0;
    return ReadStep(
        context, false,
        [&](bool retry) {
            return context.Master().ReadPair(context.Unit(), kVerificationDate, date, retry) == 0;
        },
        [&](DeviceState& device, bool ok) {
            device.verificationDate = ok ? date : 0;
            device.verificationDateValid = ok;
        });
}

bool ReadSerialNumber(WorkerContext& context) {
    std::array<std::uint8_t, 2 * kSerialNumberRegisters> image{};
    return ReadStep(context, false, ReadInto(context, kSerialNumber, kSerialNumberRegisters, image),
                    [&](DeviceState& device, bool ok) {
                        const auto* text = reinterpret_cast<const char*>(image.data());
                        // The text may fill every byte of the registers with no terminating zero,
                        // so its length is limited to the image. Shorter numbers end at their
                        // first zero byte.
                        device.serialNumber =
                            ok ? std::string(text, strnlen(text, image.size())) : "";
                        device.serialNumberValid = ok;
                    });
}

bool ReadDevEui(WorkerContext& context) {
    std::array<std::uint8_t, 2 * kDevEuiRegisters> image{};
    return ReadStep(context, false, ReadInto(context, kDevEui, kDevEuiRegisters, image),
                    [&](DeviceState& device, bool ok) {
                        std::string text;
                        // An all-zero DevEUI means the detector has none.
                        if (ok && std::any_of(image.begin(), image.end(),
                                              [](std::uint8_t b) { return b != 0; })) {
                            // Each byte gives exactly two digits, in the order received: 0x0A,
                            // 0xF1 becomes 0AF1. The three-character buffer holds them and the
                            // terminator.
                            for (const std::uint8_t byte : image) {
                                char hex[3];
                                std::snprintf(hex, sizeof hex, "%02X", byte);
                                text += hex;
                            }
                        }
                        device.devEui = text;
                        // The flag reports the exchange, not the presence of a DevEUI: an all-zero
                        // answer leaves an empty text marked valid.
                        device.devEuiValid = ok;
                    });
}

bool ReadCommonBlock(WorkerContext& context, StepNeed need) {
    const bool mandatory = IsMandatory(need);
    CommonBlock block{};
    return ReadStep(context, mandatory,
                    ReadInto(context, kCommonBlock, kCommonBlockRegisters, block),
                    [&](DeviceState& device, bool ok) {
                        if (ok) {
                            device.common = block;
                        }
                        device.commonValid = ok;
                    });
}

// As with the common block, a failed read keeps the old bytes, so users must look at
// communicationValid before trusting them.
bool ReadCommunicationBlock(WorkerContext& context) {
    CommunicationBlock block{};
    return ReadStep(context, false,
                    ReadInto(context, kCommunicationBlock, kCommunicationBlockRegisters, block),
                    [&](DeviceState& device, bool ok) {
                        if (ok) {
                            device.communication = block;
                        }
                        device.communicationValid = ok;
                    });
}

// Stores the raw block under the same rule: new bytes only on success, the flag every time.
bool ReadLoRaWanBlock(WorkerContext& context) {
    LoRaWanBlock block{};
    return ReadStep(context, false, ReadInto(context, kLoRaWanBlock, kLoRaWanBlockRegisters, block),
                    [&](DeviceState& device, bool ok) {
                        if (ok) {
                            device.lorawan = block;
                        }
                        device.lorawanValid = ok;
                    });
}

// The slot must be a valid index into the record arrays, as it is not checked here. Each slot has
// its own flag, so one unreadable record does not invalidate the others.
bool ReadChannelRecord(WorkerContext& context, int slot) {
    ChannelRecord record{};
    const auto index = static_cast<std::size_t>(slot);
    return ReadStep(context, false,
                    ReadInto(context, static_cast<std::uint16_t>(kChannelRecordBase + slot),
                             kChannelRecordRegisters, record),
                    [&](DeviceState& device, bool ok) {
                        if (ok) {
                            device.channelRecords[index] = record;
                        }
                        device.channelRecordValid[index] = ok;
                    });
}

bool ReadChannelRecords(WorkerContext& context) {
    // The count is taken once, so the loop's bound stays fixed even if the common block changes
    // meanwhile. Slots from this count up are not touched and keep their earlier records and
    // flags.
    const int polled = PolledChannels(context);
    for (int slot = 0; slot < polled; ++slot) {
        // The record step is optional, so a failed record is marked invalid and the loop goes on;
        // only a stop ends it early.
        if (!ReadChannelRecord(context, slot)) {
            return false;
        }
    }
    return true;
}

bool ReadMissingChannelRecords(WorkerContext& context) {
    const auto missing = context.Locked([](const EngineRecords& records) {
        std::array<bool, kChannelSlots> absent{};
        const int polled = PolledChannelCount(records.device.common);
        for (int slot = 0; slot < polled; ++slot) {
            absent[static_cast<std::size_t>(slot)] =
                !records.device.channelRecordValid[static_cast<std::size_t>(slot)];
        }
        return absent;
    });
    for (int slot = 0; slot < kChannelSlots; ++slot) {
        if (missing[static_cast<std::size_t>(slot)] && !ReadChannelRecord(context, slot)) {
            return false;
        }
    }
    return true;
}

bool ReadJournalIndexes(WorkerContext& context, StepNeed need) {
    const bool mandatory = IsMandatory(need);
    std::array<std::uint8_t, layout::journal_index_block::kSize> image{};
    return ReadStep(context, mandatory,
                    ReadInto(context, kJournalIndexes, kJournalIndexesRegisters, image),
                    [&](DeviceState& device, bool ok) {
                        if (ok) {
                            const auto& fields = layout::journal_index_block::kFields;
                            for (std::size_t i = 0; i < fields.size(); ++i) {
                                device.journalIndexes[i] = LoadField(image, fields[i]);
                            }
                        }
                        device.journalIndexesValid = ok;
                    });
}

bool ReadEnvironment(WorkerContext& context, StepNeed need) {
    const bool mandatory = IsMandatory(need);
    namespace fields = layout::environment_block;
    std::array<std::uint8_t, fields::kSize> image{};
    return ReadStep(
        context, mandatory, ReadInto(context, kEnvironment, kEnvironmentRegisters, image),
        [&](DeviceState& device, bool ok) {
            if (ok) {
                device.temperature = LoadField(image, fields::kTemperature);
                device.humidity = LoadField(image, fields::kHumidity);
                device.pressure = LoadField(image, fields::kPressure);
                device.batteryState =
                    static_cast<std::int32_t>(LoadField(image, fields::kBatteryState));
                device.batteryCharge =
                    static_cast<std::int32_t>(LoadField(image, fields::kBatteryCharge));
                device.batteryVoltage = LoadField(image, fields::kBatteryVoltage);
                device.batteryTemperature =
                    static_cast<std::int32_t>(LoadField(image, fields::kBatteryTemperature));
            }
            device.environmentValid = ok;
        });
}

bool ReadPosition(WorkerContext& context, StepNeed need) {
    const bool mandatory = IsMandatory(need);
    namespace fields = layout::position_block;
    std::array<std::uint8_t, fields::kSize> image{};
    return ReadStep(context, mandatory, ReadInto(context, kPosition, kPositionRegisters, image),
                    [&](DeviceState& device, bool ok) {
                        if (ok) {
                            device.latitude = LoadField(image, fields::kLatitude);
                            device.longitude = LoadField(image, fields::kLongitude);
                            device.glonass =
                                static_cast<std::int32_t>(LoadField(image, fields::kGlonass));
                            device.positionReserved =
                                static_cast<std::int32_t>(LoadField(image, fields::kReserved));
                        }
                        device.positionValid = ok;
                    });
}

bool ReadChannelStatus(WorkerContext& context, StepNeed need) {
    const bool mandatory = IsMandatory(need);
    const int polled = PolledChannels(context);
    std::array<std::uint8_t, 2 * kChannelStatusRegisters> image{};
    const auto read = ReadInto(context, kChannelStatus, kChannelStatusRegisters, image);
    return ReadStep(
        context, mandatory,
        // Without polled channels there is nothing to read, and nothing is missing.
        [&](bool retry) { return polled == 0 || read(retry); },
        [&](DeviceState& device, bool ok) {
            device.channelStatus.fill(0);
            if (ok) {
                std::copy_n(image.begin(), polled, device.channelStatus.begin());
            }
            device.channelStatusValid = ok;
        });
}

bool ReadChannelValues(WorkerContext& context, StepNeed need) {
    const bool mandatory = IsMandatory(need);
    const int polled = PolledChannels(context);
    std::array<std::uint8_t, 4 * kChannelSlots> image{};
    return ReadStep(
        context, mandatory,
        [&](bool retry) {
            return polled == 0 || context.Master().ReadImage(context.Unit(), kChannelValues,
                                                             static_cast<std::uint16_t>(2 * polled),
                                                             image.data(), retry) == 0;
        },
        [&](DeviceState& device, bool ok) {
            device.channelValues.fill(kAbsentValue);
            if (ok) {
                for (int slot = 0; slot < polled; ++slot) {
                    device.channelValues[static_cast<std::size_t>(slot)] =
                        LoadLe32(image.data() + 4 * slot);
                }
            }
            device.channelValuesValid = ok;
        });
}

}  // namespace kavrim::steps
