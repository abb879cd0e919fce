// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/modbus/DetectorBlocks.h"
#include "core/modbus/DetectorLayouts.h"
#include "sim/sensor/ModuleSetup.h"

namespace kavrim::sim {

// The detector's channels: bits 0..7 of SensorsMask. Seven take sensor modules; the eighth
// exists so that every one of the tool's eight polled-channel slots can be served. The record
// layout is the tool's own field table, layout::channel_record.
inline constexpr int kPhysicalChannels = 8;

// A record for a substance and a catalogue range: its units, limits and the tool's default
// alarm thresholds, polling and automatic calibration on.
ChannelRecord MakeChannelRecord(int substance, int range, int sensorType);

// One channel as the detector keeps it: its record, whether its sensor module is faulty (the
// detector reports the channel so), and how the module behind the pass-through starts.
struct ChannelSetup {
    ChannelRecord record{};
    bool faulty = false;
    ModuleSetup module;
};

using ChannelSetups = std::array<ChannelSetup, kPhysicalChannels>;

// CO, H2S, O2, CH4 (LEL), NO2, SO2, NH3 and CO2: what a detector on a plant's rounds carries.
ChannelSetups DefaultChannels();

}  // namespace kavrim::sim
