// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorBlocks.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim {

// Order of the six journal indexes of the detector's index block.
enum JournalIndex : std::size_t {
    kEventOldest,
    kEventWrite,
    kEventCapacity,
    kMeOldest,
    kMeWrite,
    kMeCapacity,
    kJournalIndexCount,
};

// What the engine knows about the connected detector. Each value carries a valid flag that says
// it came from a successful read or write since the last reset. A plain value: windows copy it
// whole under the engine's data lock.
struct DeviceState {
    std::uint32_t identifier = 0;
    bool identifierValid = false;
    std::uint32_t clock = 0;         // detector clock, seconds since 1970 UTC
    std::int64_t timeOfReading = 0;  // PC time when the clock was read or written
    bool clockValid = false;
    std::uint32_t verificationDate = 0;
    bool verificationDateValid = false;
    std::string firmwareVersion;
    bool firmwareVersionValid = false;
    std::string moduleFirmwareVersion;
    bool moduleFirmwareVersionValid = false;
    std::string serialNumber;
    bool serialNumberValid = false;
    std::string devEui;  // 16 hexadecimal digits, or empty when the detector has none
    bool devEuiValid = false;
    CommonBlock common{};
    bool commonValid = false;
    CommunicationBlock communication{};
    bool communicationValid = false;
    LoRaWanBlock lorawan{};
    bool lorawanValid = false;
    std::array<ChannelRecord, detector::kChannelSlots> channelRecords{};
    std::array<bool, detector::kChannelSlots> channelRecordValid{};
    std::array<std::uint32_t, kJournalIndexCount> journalIndexes{};
    bool journalIndexesValid = false;
    // Environment: float bits, kAbsentValue when the detector has no value.
    std::uint32_t temperature = kAbsentValue;
    std::uint32_t humidity = kAbsentValue;
    std::uint32_t pressure = kAbsentValue;
    std::int32_t batteryState = 0;
    std::int32_t batteryCharge = 0;       // %
    std::uint32_t batteryVoltage = 0;     // mV
    std::int32_t batteryTemperature = 0;  // tenths of a degree Celsius
    bool environmentValid = false;
    std::uint32_t latitude = kAbsentValue;  // float bits
    std::uint32_t longitude = kAbsentValue;
    std::int32_t glonass = 0;  // satellite-system flag: non-zero = GLONASS
    std::int32_t positionReserved = 0;
    bool positionValid = false;
    std::array<std::uint8_t, detector::kChannelSlots> channelStatus{};
    bool channelStatusValid = false;
    std::array<std::uint32_t, detector::kChannelSlots> channelValues{};  // float bits
    bool channelValuesValid = false;

    DeviceState() { channelValues.fill(kAbsentValue); }

    // At every open of the link with reset: the flags go, and what the pages must not show
    // any longer; the time of reading and the block images stay.
    void Reset();
};

struct DeviceWriteRequest {
    std::uint32_t newModbusAddress = 0;  // the low 16 bits are written
    bool writeAddress = false;
    bool setClock = false;  // writes the PC's time at the moment of writing
    std::uint32_t verificationDate = 0;
    bool writeVerificationDate = false;
    std::string serialNumber;  // at most 8 characters are written
    bool writeSerialNumber = false;
    CommonBlock common{};
    bool writeCommon = false;
    CommunicationBlock communication{};
    bool writeCommunication = false;
    LoRaWanBlock lorawan{};
    bool writeLoRaWan = false;
    std::array<ChannelRecord, detector::kChannelSlots> channelRecords{};
    std::array<bool, detector::kChannelSlots> writeChannelRecord{};
    bool clearJournals = false;

    // Only a request that asks for something unlocks and locks the detector.
    bool AsksForAnything() const;
};

// Outcome per written item.
enum WriteStatus : std::int32_t {
    kNotAttempted = 0,
    kWritten = 1,
    kWriteFailed = 2,
};

// Item indexes of the write result.
enum WriteItem : std::size_t {
    kSensorItemsBegin = 0,  // 0..9: items of the sensor write
    kSensorItemsEnd = 10,
    kItemModbusAddress = 10,
    kItemClock = 11,
    kItemVerificationDate = 12,
    kItemSerialNumber = 13,
    kItemCommon = 14,
    kItemCommunication = 15,
    kItemLoRaWan = 16,
    kItemChannelRecord0 = 17,  // 17..24: channel records 0..7
    kWriteItemCount = 30,
};

struct DeviceWriteResult {
    std::array<std::int32_t, kWriteItemCount> status{};
    // The result code of the last unlock of a protected write (0 unlocked; 0xFF no answer; an
    // exception code such as 5, busy, or 3, a wrong password); -1 before any.
    std::int32_t unlockResult = -1;

    void Reset() {
        status.fill(kNotAttempted);
        unlockResult = -1;
    }
};

}  // namespace kavrim
