// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sim/ChannelRecords.h"
#include "sim/DetectorTime.h"
#include "sim/EnvironmentModel.h"
#include "sim/ParameterBlocks.h"
#include "sim/ReadingModel.h"
#include "sim/TextCommandTable.h"
#include "sim/sensor/SensorModule.h"

namespace kavrim::sim {

struct DetectorSettings;

// Channels 1..7 take sensor modules; the eighth has none.
inline constexpr int kModuleChannels = 7;

// The environment variables that give the simulated modules their passwords when the state file
// names none; without them the tool's defaults apply, so the tool and the simulator agree.
inline constexpr const char* kCalibrationPasswordVariable = "KAVRIM_SIM_CALIBRATION_PASSWORD";
inline constexpr const char* kManufacturerPasswordVariable = "KAVRIM_SIM_MANUFACTURER_PASSWORD";

// The configured password, else the environment variable, else the defaults file's entry of
// section "Words" (St: calibration, Wr: manufacturer).
ModulePasswords ResolveModulePasswords(const std::optional<std::string>& calibration,
                                       const std::optional<std::string>& manufacturer);

// The sensor modules behind the detector's pass-through. A text line that is none of the
// detector's own commands reaches the module of the channel the last "@MWSW" chose, while the
// pass-through is on, the channel's bit is set in the channel mask (SensorsMask) and a module is
// present there; otherwise nothing answers.
class SensorModules {
  public:
    SensorModules(const ChannelSetups& channels, std::uint64_t seed, ModulePasswords passwords,
                  const DetectorSettings& settings, const ParameterBlocks& blocks,
                  const ReadingModel& readings, const EnvironmentModel& environment,
                  const DetectorTime& time);

    TextAnswer Answer(std::string_view line);
    // How late the last answer goes out (its module's delay); 0 after it is taken.
    std::uint32_t TakeAnswerDelayMs();

    // Channel 1..7; nullptr outside.
    SensorModule* ModuleOf(int channel);
    // The module that the detector now passes commands to; nullptr when there is none.
    SensorModule* Addressed();
    ModuleSurroundings SurroundingsOf(int channel) const;

  private:
    const ChannelSetups& records_;  // live: a written record changes the gas scale
    ModulePasswords passwords_;
    const DetectorSettings& settings_;
    const ParameterBlocks& blocks_;
    const ReadingModel& readings_;
    const EnvironmentModel& environment_;
    const DetectorTime& time_;
    std::array<std::unique_ptr<SensorModule>, kModuleChannels> modules_;
    std::uint32_t answerDelayMs_ = 0;
};

}  // namespace kavrim::sim
