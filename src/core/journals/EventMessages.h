// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "core/journals/JournalRecords.h"

namespace kavrim {

// The event codes the detector writes into its event journal.
enum EventCode : std::uint32_t {
    kEventPowerOn = 1,
    kEventPowerOff = 2,
    kEventChannelFault = 4,
    kEventChannelEnabled = 8,
    kEventCalibration = 16,
    kEventThreshold = 32,
    kEventDisplayUnit = 64,
    kEventAutoCalibration = 128,
    kEventSettingChanged = 256,
    kEventBattery = 512,
    kEventFactoryReset = 1024,
};

// The Russian text of an event; "?" for a code (or a setting sub-code) the tool does not know.
std::string EventJournalMessage(const ModbusJournalRecord& record);

// The time column: the record's time, except for power off, whose p1 carries the moment the
// power went.
std::string EventJournalTimeText(const ModbusJournalRecord& record);
std::uint32_t EventJournalTime(const ModbusJournalRecord& record);

// The message of a setting change (code 256): sub-code p1, value p2.
std::string SettingChangeMessage(std::uint32_t subCode, std::uint32_t value);

}  // namespace kavrim
