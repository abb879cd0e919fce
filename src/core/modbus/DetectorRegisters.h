// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The detector's register map. Several blocks overlap on purpose: the detector answers by the
// start address of a request, not as a flat register file, and record addresses count records,
// not registers (record i of a page starts at base + i).
namespace kavrim::detector {

// Detector clock: pair (low register first), seconds since 1970-01-01 00:00 UTC. Read, write.
inline constexpr std::uint16_t kClock = 0x0800;
// Access register, write only: 0, 1 unlock / 0 lock, then the device password (8 bytes).
inline constexpr std::uint16_t kAccess = 0x090E;
inline constexpr std::uint16_t kAccessRegisters = 5;
// Channel record of the n-th polled channel (n = 0..7): 32-byte image. Read, write.
inline constexpr std::uint16_t kChannelRecordBase = 0x1000;
inline constexpr std::uint16_t kChannelRecordRegisters = 16;
inline constexpr int kChannelSlots = 8;
// Channel status, one byte per polled channel; bit 0 set = no valid value. Read.
inline constexpr std::uint16_t kChannelStatus = 0x1200;
inline constexpr std::uint16_t kChannelStatusRegisters = 4;
// Channel values, one float per polled channel. Read, 2 registers per polled channel.
inline constexpr std::uint16_t kChannelValues = 0x1280;
// Environment block: temperature, humidity, pressure, battery. Read.
inline constexpr std::uint16_t kEnvironment = 0x1300;
inline constexpr std::uint16_t kEnvironmentRegisters = 11;
// Position block: latitude, longitude, satellite-system flag, one more field. Read.
inline constexpr std::uint16_t kPosition = 0x1380;
inline constexpr std::uint16_t kPositionRegisters = 8;
// Parameter blocks (images). Read, write.
inline constexpr std::uint16_t kCommonBlock = 0x1400;
inline constexpr std::uint16_t kCommonBlockRegisters = 34;
inline constexpr std::uint16_t kCommunicationBlock = 0x1500;
inline constexpr std::uint16_t kCommunicationBlockRegisters = 116;
inline constexpr std::uint16_t kLoRaWanBlock = 0x1600;
inline constexpr std::uint16_t kLoRaWanBlockRegisters = 32;
// Modbus address of the detector: single register, write only.
inline constexpr std::uint16_t kModbusAddress = 0x2007;
// Identification texts and dates.
inline constexpr std::uint16_t kFirmwareVersion = 0x3116;        // text, 8 registers, read
inline constexpr std::uint16_t kVerificationDate = 0x3118;       // pair, read, write
inline constexpr std::uint16_t kModuleFirmwareVersion = 0x311A;  // text, 8 registers, read
inline constexpr std::uint16_t kSerialNumber = 0x311C;           // text, 4 registers, read, write
inline constexpr std::uint16_t kSerialNumberRegisters = 4;
inline constexpr std::uint16_t kDevEui = 0x3120;  // 8 bytes, read
inline constexpr std::uint16_t kDevEuiRegisters = 4;
// Command register: command code, 0, argument, execution flag (1 while executing).
inline constexpr std::uint16_t kCommand = 0x3202;
inline constexpr std::uint16_t kCommandRegisters = 2;
inline constexpr std::uint8_t kCommandClearJournals = 5;
inline constexpr std::uint8_t kJournalMaskEvents = 1 << 0;
inline constexpr std::uint8_t kJournalMaskMeasurements = 1 << 1;
// Journal index block: six unsigned 32-bit fields. Read.
inline constexpr std::uint16_t kJournalIndexes = 0x4000;
inline constexpr std::uint16_t kJournalIndexesRegisters = 12;
// Journal page select: 32-bit first record index of the page. Write.
inline constexpr std::uint16_t kJournalPageSelect = 0x4002;
inline constexpr std::uint16_t kJournalPageSelectRegisters = 2;
// Journal records within the selected page.
inline constexpr std::uint16_t kEventRecordBase = 0x4004;
inline constexpr std::uint32_t kEventPageRecords = 12288;
inline constexpr std::uint16_t kEventRecordRegisters = 8;
inline constexpr std::uint16_t kMeRecordBase = 0x7004;
inline constexpr std::uint32_t kMePageRecords = 32768;
inline constexpr std::uint16_t kMeRecordRegisters = 16;

}  // namespace kavrim::detector
