#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/modbus/DetectorBlocks.h"

namespace kavrim::sim {

// The detector's channels: bits 0..7 of SensorsMask. Seven take sensor modules; the eighth
// exists so that every one of the tool's eight polled-channel slots can be served.
inline constexpr int kPhysicalChannels = 8;

// The 32-byte channel record: six bytes of settings, two bytes of 255, then six floats
// (FFFFFFFF: absent).
namespace channel_record {
inline constexpr std::size_t kSubstance = 0;
inline constexpr std::size_t kUnit = 1;
inline constexpr std::size_t kDisplayUnit = 2;
inline constexpr std::size_t kSensorType = 3;
inline constexpr std::size_t kPollingEnabled = 4;
inline constexpr std::size_t kAutoCalibration = 5;
inline constexpr std::size_t kFiller = 6;  // 6 and 7: always 255
inline constexpr std::size_t kLowerLimit = 8;
inline constexpr std::size_t kUpperLimit = 12;
inline constexpr std::size_t kUpperThreshold1 = 16;
inline constexpr std::size_t kUpperThreshold2 = 20;
inline constexpr std::size_t kLowerThreshold1 = 24;
inline constexpr std::size_t kLowerThreshold2 = 28;
}  // namespace channel_record

// The float at a record offset; none for FFFFFFFF (a NaN) and for anything else not finite.
std::optional<float> RecordFloat(const ChannelRecord& record, std::size_t offset);
void SetRecordFloat(ChannelRecord& record, std::size_t offset, std::optional<float> value);

// A record for a substance and a catalogue range: its units, limits and the tool's default
// alarm thresholds, polling and automatic calibration on.
ChannelRecord MakeChannelRecord(int substance, int range, int sensorType);

// One channel as the detector keeps it: its record and whether its sensor module is faulty.
struct ChannelSetup {
    ChannelRecord record{};
    bool faulty = false;
};

using ChannelSetups = std::array<ChannelSetup, kPhysicalChannels>;

// CO, H2S, O2, CH4 (LEL), NO2, SO2, NH3 and CO2: what a detector on a plant's rounds carries.
ChannelSetups DefaultChannels();

}  // namespace kavrim::sim
