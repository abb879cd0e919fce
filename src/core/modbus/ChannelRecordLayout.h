#pragma once

#include <cstddef>
#include <optional>

#include "core/modbus/DetectorBlocks.h"

namespace kavrim {

// The detector's 32-byte channel record: six bytes of settings, two bytes of 255, then six
// floats, little-endian; an absent float is FFFFFFFF.
namespace channel_record {
inline constexpr std::size_t kSubstance = 0;        // substance index of the catalogue
inline constexpr std::size_t kUnit = 1;             // measurement unit code
inline constexpr std::size_t kDisplayUnit = 2;      // display unit code
inline constexpr std::size_t kSensorType = 3;       // sensor type index
inline constexpr std::size_t kPollingEnabled = 4;   // 0/1
inline constexpr std::size_t kAutoCalibration = 5;  // 0/1
inline constexpr std::size_t kFiller = 6;           // 6 and 7: always 255
inline constexpr std::uint8_t kFillerByte = 255;
inline constexpr std::size_t kLowerLimit = 8;
inline constexpr std::size_t kUpperLimit = 12;
inline constexpr std::size_t kUpperThreshold1 = 16;
inline constexpr std::size_t kUpperThreshold2 = 20;
inline constexpr std::size_t kLowerThreshold1 = 24;
inline constexpr std::size_t kLowerThreshold2 = 28;
}  // namespace channel_record

// The float at a record offset; none for FFFFFFFF (a NaN) and anything else not finite.
std::optional<float> RecordFloat(const ChannelRecord& record, std::size_t offset);
// None writes FFFFFFFF.
void SetRecordFloat(ChannelRecord& record, std::size_t offset, std::optional<float> value);

}  // namespace kavrim
