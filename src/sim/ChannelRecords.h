#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/modbus/DetectorBlocks.h"
#include "core/modbus/DetectorLayouts.h"

namespace kavrim::sim {

// The detector's channels: bits 0..7 of SensorsMask. Seven take sensor modules; the eighth
// exists so that every one of the tool's eight polled-channel slots can be served.
inline constexpr int kPhysicalChannels = 8;

// Where the fields of the 32-byte channel record lie: six bytes of settings, two bytes of 255,
// then six floats (FFFFFFFF: absent), as the tool's layout table has them.
namespace channel_record {
namespace fields = layout::channel_record;
inline constexpr std::size_t kSubstance = fields::kSubstance.offset;
inline constexpr std::size_t kUnit = fields::kUnit.offset;
inline constexpr std::size_t kDisplayUnit = fields::kDisplayUnit.offset;
inline constexpr std::size_t kSensorType = fields::kSensorType.offset;
inline constexpr std::size_t kPollingEnabled = fields::kPollingEnabled.offset;
inline constexpr std::size_t kAutoCalibration = fields::kAutoCalibration.offset;
inline constexpr std::size_t kLowerLimit = fields::kLowerLimit.offset;
inline constexpr std::size_t kUpperLimit = fields::kUpperLimit.offset;
inline constexpr std::size_t kUpperThreshold1 = fields::kUpperThreshold1.offset;
inline constexpr std::size_t kUpperThreshold2 = fields::kUpperThreshold2.offset;
inline constexpr std::size_t kLowerThreshold1 = fields::kLowerThreshold1.offset;
inline constexpr std::size_t kLowerThreshold2 = fields::kLowerThreshold2.offset;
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
