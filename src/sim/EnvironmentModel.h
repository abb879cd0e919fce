// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "core/modbus/DetectorBlocks.h"
#include "sim/BlockPatch.h"
#include "sim/DetectorTime.h"
#include "sim/ParameterBlocks.h"
#include "sim/RegisterBank.h"

namespace kavrim::sim {

using EnvironmentImage = std::array<std::uint8_t, kEnvironmentBlockSize>;
using PositionImage = std::array<std::uint8_t, kPositionBlockSize>;

// Where the detector is and what the position block says about it.
struct Position {
    std::uint32_t latitude = 0xFFFFFFFFu;   // float bits; FFFFFFFF: no fix
    std::uint32_t longitude = 0xFFFFFFFFu;  // float bits
    bool glonass = false;
    std::uint32_t satellites = 0;  // the field the tool does not show
};

// The environment block (0x1300) and the position block (0x1380), read only.
//
// Air temperature, humidity and pressure follow slow daily waves with a little noise. The battery
// runs down from 97 % to 7 % over a working day, charges and stays full for a while (states 0, 1,
// 2), its voltage and temperature going with it. The position wanders a few metres around one
// spot, the fix switching between GLONASS and other systems now and then; with the satellite
// receiver off (GnssEnable 0) there is no position. Fields a state file fixes keep the value it
// gave.
class EnvironmentModel {
  public:
    EnvironmentModel(std::uint64_t seed, const ParameterBlocks& blocks, const DetectorTime& time,
                     BlockPatches environment, BlockPatches position);

    EnvironmentImage EnvironmentAt(double seconds) const;
    PositionImage PositionImageAt(double seconds) const;
    Position PositionAt(double seconds) const;

    void Install(RegisterBank& bank);

  private:
    // What the receiver says at `seconds`, before the fields a state file fixes.
    Position ReceiverAt(double seconds) const;
    double Wave(double seconds, double period, std::uint64_t which) const;
    double Noise(double seconds, std::uint64_t which) const;

    std::uint64_t seed_;
    const ParameterBlocks& blocks_;
    const DetectorTime& time_;
    BlockPatches environmentPatches_;
    BlockPatches positionPatches_;
};

}  // namespace kavrim::sim
