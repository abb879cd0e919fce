// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The layouts of the detector's structures as they travel: little-endian memory images, byte 0
// of the register data being byte 0 of the structure (see DetectorRegisters.h for where each
// lies). One table per structure, so that the tool and the stand-in detector read and build the
// same bytes. The parameter blocks, whose fields are profile keys, are in DetectorBlocks.h.
namespace kavrim::layout {

// One field of a structure image: a little-endian unsigned number of 1, 2 or 4 bytes (floats
// travel as their bits).
struct ImageField {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
};

// The field's value, zero-extended; 0 when the image is too short for it.
std::uint32_t LoadField(std::span<const std::uint8_t> image, const ImageField& field);
// Nothing happens when the image is too short for the field.
void StoreField(std::span<std::uint8_t> image, const ImageField& field, std::uint32_t value);
// A float field: none for FFFFFFFF (a NaN), anything else not finite, or an image too short.
std::optional<float> LoadFloatField(std::span<const std::uint8_t> image, const ImageField& field);
// None stores FFFFFFFF.
void StoreFloatField(std::span<std::uint8_t> image, const ImageField& field,
                     std::optional<float> value);

// Channel record (0x1000 + n, 16 registers): the detector's settings of one polled channel.
namespace channel_record {
inline constexpr std::size_t kSize = 32;
inline constexpr ImageField kSubstance{"Substance", 0, 1};      // substance index
inline constexpr ImageField kUnit{"Unit", 1, 1};                // measurement unit code
inline constexpr ImageField kDisplayUnit{"DisplayUnit", 2, 1};  // display unit code
inline constexpr ImageField kSensorType{"SensorType", 3, 1};    // sensor type index
inline constexpr ImageField kPollingEnabled{"PollingEnabled", 4, 1};
inline constexpr ImageField kAutoCalibration{"AutoCalibration", 5, 1};
inline constexpr ImageField kFiller1{"Filler1", 6, 1};  // written as 255
inline constexpr ImageField kFiller2{"Filler2", 7, 1};  // written as 255
// Floats; FFFFFFFF: none.
inline constexpr ImageField kLowerLimit{"LowerLimit", 8, 4};
inline constexpr ImageField kUpperLimit{"UpperLimit", 12, 4};
inline constexpr ImageField kUpperThreshold1{"UpperThreshold1", 16, 4};
inline constexpr ImageField kUpperThreshold2{"UpperThreshold2", 20, 4};
inline constexpr ImageField kLowerThreshold1{"LowerThreshold1", 24, 4};
inline constexpr ImageField kLowerThreshold2{"LowerThreshold2", 28, 4};
inline constexpr std::array kFields{kSubstance,       kUnit,
                                    kDisplayUnit,     kSensorType,
                                    kPollingEnabled,  kAutoCalibration,
                                    kFiller1,         kFiller2,
                                    kLowerLimit,      kUpperLimit,
                                    kUpperThreshold1, kUpperThreshold2,
                                    kLowerThreshold1, kLowerThreshold2};
}  // namespace channel_record

// Environment block (0x1300, 11 registers).
namespace environment_block {
inline constexpr std::size_t kSize = 22;
inline constexpr ImageField kTemperature{"Temperature", 0, 4};  // float, degrees Celsius
inline constexpr ImageField kHumidity{"Humidity", 4, 4};        // float, %
inline constexpr ImageField kPressure{"Pressure", 8, 4};        // float, kPa
inline constexpr ImageField kBatteryState{"BatteryState", 12, 1};
inline constexpr ImageField kBatteryCharge{"BatteryCharge", 13, 1};            // %
inline constexpr ImageField kBatteryVoltage{"BatteryVoltage", 14, 4};          // mV
inline constexpr ImageField kBatteryTemperature{"BatteryTemperature", 18, 4};  // signed, 0.1 C
inline constexpr std::array kFields{kTemperature,       kHumidity,      kPressure,
                                    kBatteryState,      kBatteryCharge, kBatteryVoltage,
                                    kBatteryTemperature};
}  // namespace environment_block

// Position block (0x1380, 8 registers).
namespace position_block {
inline constexpr std::size_t kSize = 16;
inline constexpr ImageField kLatitude{"Latitude", 0, 4};    // float
inline constexpr ImageField kLongitude{"Longitude", 4, 4};  // float
inline constexpr ImageField kGlonass{"Glonass", 8, 4};      // non-zero: GLONASS
inline constexpr ImageField kReserved{"Reserved", 12, 4};   // not shown by the tool
inline constexpr std::array kFields{kLatitude, kLongitude, kGlonass, kReserved};
}  // namespace position_block

// Journal index block (0x4000, 12 registers): six unsigned 32-bit record indexes.
namespace journal_index_block {
inline constexpr std::size_t kSize = 24;
inline constexpr ImageField kEventOldest{"EventOldest", 0, 4};
inline constexpr ImageField kEventWrite{"EventWrite", 4, 4};
inline constexpr ImageField kEventCapacity{"EventCapacity", 8, 4};
inline constexpr ImageField kMeOldest{"MeOldest", 12, 4};
inline constexpr ImageField kMeWrite{"MeWrite", 16, 4};
inline constexpr ImageField kMeCapacity{"MeCapacity", 20, 4};
// In the order of the device state's journal indexes.
inline constexpr std::array kFields{kEventOldest, kEventWrite, kEventCapacity,
                                    kMeOldest,    kMeWrite,    kMeCapacity};
}  // namespace journal_index_block

// Command register (0x3202, 2 registers).
namespace command_register {
inline constexpr std::size_t kSize = 4;
inline constexpr ImageField kCode{"Code", 0, 2};  // byte 1 is zero
inline constexpr ImageField kArgument{"Argument", 2, 1};
inline constexpr ImageField kExecuting{"Executing", 3, 1};  // 1 while the detector executes
inline constexpr std::array kFields{kCode, kArgument, kExecuting};
}  // namespace command_register

// Event journal record (0x4004 + i, 8 registers).
namespace event_record {
inline constexpr std::size_t kSize = 16;
inline constexpr ImageField kTime{"Time", 0, 4};  // seconds since 1970
inline constexpr ImageField kCode{"Code", 4, 4};
inline constexpr ImageField kFirst{"First", 8, 4};
inline constexpr ImageField kSecond{"Second", 12, 4};
inline constexpr std::array kFields{kTime, kCode, kFirst, kSecond};
}  // namespace event_record

// Measurement journal record (0x7004 + i, 16 registers): one instant of four channel slots.
namespace me_record {
inline constexpr std::size_t kSize = 32;
inline constexpr ImageField kTime{"Time", 0, 4};  // FFFFFFFF: an empty record
inline constexpr std::array kReadings{ImageField{"Reading1", 4, 4}, ImageField{"Reading2", 8, 4},
                                      ImageField{"Reading3", 12, 4},
                                      ImageField{"Reading4", 16, 4}};  // floats
inline constexpr ImageField kLatitude{"Latitude", 20, 4};              // float
inline constexpr ImageField kLongitude{"Longitude", 24, 4};            // float
inline constexpr ImageField kFlags{"Flags", 28, 4};
inline constexpr std::array kFields{kTime,        kReadings[0], kReadings[1], kReadings[2],
                                    kReadings[3], kLatitude,    kLongitude,   kFlags};
}  // namespace me_record

}  // namespace kavrim::layout
