// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/AccessControl.h"
#include "sim/ChannelModel.h"
#include "sim/CommandRegister.h"
#include "sim/DetectorClock.h"
#include "sim/DetectorSetup.h"
#include "sim/DetectorTime.h"
#include "sim/EnvironmentModel.h"
#include "sim/JournalRegisters.h"
#include "sim/JournalRing.h"
#include "sim/ParameterBlocks.h"
#include "sim/ReadingModel.h"
#include "sim/RegisterBank.h"
#include "sim/sensor/SensorModules.h"

namespace kavrim::sim {

struct DetectorSettings;

// The stand-in detector's whole register map and behaviour, built from a DetectorSetup and
// wired into the register bank: the clock and identification, the access lock on protected
// writes, the Modbus address, the parameter blocks, the channels with their readings, the
// environment and position, the two journals, the command register and the sensor modules.
//
// Not thread-safe: the server runs it under its detector lock, as it does everything else.
class DetectorModel {
  public:
    // The journals are generated here, for the setup's seed and the detector's time.
    DetectorModel(const DetectorSetup& setup, DetectorSettings& settings);
    DetectorModel(const DetectorModel&) = delete;
    DetectorModel& operator=(const DetectorModel&) = delete;

    void Install(RegisterBank& bank);

    DetectorTime& Time() { return time_; }
    AccessControl& Access() { return access_; }
    DetectorClock& ClockRegister() { return clock_; }
    ParameterBlocks& Blocks() { return blocks_; }
    ChannelModel& Channels() { return channels_; }
    const ReadingModel& Readings() const { return readings_; }
    const EnvironmentModel& Environment() const { return environment_; }
    JournalRing& EventJournal() { return events_; }
    JournalRing& MeJournal() { return measurements_; }
    const JournalRegisters& JournalAccess() const { return journalRegisters_; }
    CommandRegister& Command() { return command_; }
    SensorModules& Modules() { return modules_; }

  private:
    void FillJournals(const DetectorSetup& setup);
    void ClearJournals(std::uint8_t mask);
    void InstallAddressRegister(RegisterBank& bank);

    DetectorSettings& settings_;
    std::uint64_t seed_;
    DetectorIdentity identity_;
    DetectorTime time_;
    AccessControl access_;
    DetectorClock clock_;
    ParameterBlocks blocks_;
    ReadingModel readings_;
    ChannelModel channels_;
    EnvironmentModel environment_;
    JournalRing events_;
    JournalRing measurements_;
    JournalRegisters journalRegisters_;
    CommandRegister command_;
    SensorModules modules_;
};

}  // namespace kavrim::sim
