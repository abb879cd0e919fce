// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kavrim {

// Images of the detector's structures, byte for byte as they travel (little-endian).
inline constexpr std::size_t kCommonBlockSize = 68;
inline constexpr std::size_t kCommunicationBlockSize = 232;
inline constexpr std::size_t kLoRaWanBlockSize = 64;
inline constexpr std::size_t kChannelRecordSize = 32;
inline constexpr std::size_t kEnvironmentBlockSize = 22;
inline constexpr std::size_t kPositionBlockSize = 16;

using CommonBlock = std::array<std::uint8_t, kCommonBlockSize>;
using CommunicationBlock = std::array<std::uint8_t, kCommunicationBlockSize>;
using LoRaWanBlock = std::array<std::uint8_t, kLoRaWanBlockSize>;
using ChannelRecord = std::array<std::uint8_t, kChannelRecordSize>;

enum class FieldKind {
    kInt32,   // signed 32-bit number
    kUInt32,  // unsigned 32-bit number
    kText,    // zero-terminated text within the field
    kBytes,   // raw bytes (EUIs and keys)
};

// One field of a block, named by its parameter profile key.
struct BlockField {
    std::string_view key;
    std::size_t offset;
    std::size_t size;
    FieldKind kind;
};

// The common block: seventeen signed 32-bit fields in this order.
enum class CommonField : std::size_t {
    kSensorsMask,
    kTimezone,
    kLanguage,
    kTheme,
    kAutoc,
    kMePeriod,
    kStorePeriod,
    kSound,
    kVibro,
    kSignalsCancel,
    kSleep,
    kBrightness,
    kLopoBrightness,
    kEnvironment,
    kGnssEnable,
    kGnssTc,
    kScreenAuto,
};

extern const std::array<BlockField, 17> kCommonBlockFields;
extern const std::array<BlockField, 14> kCommunicationBlockFields;
extern const std::array<BlockField, 9> kLoRaWanBlockFields;

// The field of a table by its key; nullptr when there is none.
const BlockField* FindBlockField(std::span<const BlockField> fields, std::string_view key);

std::int32_t GetCommonField(const CommonBlock& block, CommonField field);
void SetCommonField(CommonBlock& block, CommonField field, std::int32_t value);

std::uint32_t GetNumberField(std::span<const std::uint8_t> block, const BlockField& field);
void SetNumberField(std::span<std::uint8_t> block, const BlockField& field, std::uint32_t value);
// The text up to the first zero byte or the end of the field.
std::string GetTextField(std::span<const std::uint8_t> block, const BlockField& field);
// Cut to the field, zero-padded.
void SetTextField(std::span<std::uint8_t> block, const BlockField& field, std::string_view text);

// Number of polled channels: the set bits of SensorsMask, at most the eight channel slots.
int PolledChannelCount(const CommonBlock& block);

}  // namespace kavrim
