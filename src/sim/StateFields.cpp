// SPDX-License-Identifier: GPL-3.0-or-later
// The state file's objects that change single fields of an image: the parameter blocks, the
// environment and position blocks and the channel records, each by a table of its fields.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorBlocks.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "sim/StateJson.h"

namespace kavrim::sim::state {
namespace {

// Turns JSON objects into bytes at fixed offsets of the detector's memory images. Each block
// reader hands its field table to ReadPatches(), which finds the row for a key and has
// ReadFieldValue() encode the value. Patches for the parameter, environment and position blocks
// are collected in the DetectorSetup, while channel records are changed here directly. A Problem
// carries the error text and nullopt means success; the first problem ends the reading, and what
// was stored before it stays in the setup.
enum class ValueKind {
    kInt32,   // signed 32-bit number
    kUInt32,  // unsigned 32-bit number, also as "0x..." text
    kText,    // zero-terminated text: at most size - 1 characters
    kBytes,   // hex digits, exactly two a byte
    kFloat,   // a number, or null for FFFFFFFF (absent)
    kByte,    // 0..255
    kFlag,    // true or false, stored as 1 or 0
};

// One row of a field table: the JSON key, where the field starts in its block, how many bytes it
// fills and how its value is checked and encoded.
struct PatchField {
    std::string_view key;
    std::size_t offset;
    std::size_t size;
    ValueKind kind;
};

// The fields of a parameter block come from the tool's own tables.
ValueKind KindOf(FieldKind kind) {
    switch (kind) {
        case FieldKind::kInt32:
            return ValueKind::kInt32;
        case FieldKind::kUInt32:
            return ValueKind::kUInt32;
        case FieldKind::kText:
            return ValueKind::kText;
        case FieldKind::kBytes:
            return ValueKind::kBytes;
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return ValueKind::kBytes;
}

// Converts a block's table row by row, so a field added to the tool's table becomes a key of the
// state file without a change here.
template <std::size_t N>
std::vector<PatchField> PatchFieldsOf(const std::array<BlockField, N>& fields) {
    std::vector<PatchField> patchFields;
    patchFields.reserve(N);
    for (const BlockField& field : fields) {
        patchFields.push_back({field.key, field.offset, field.size, KindOf(field.kind)});
    }
    return patchFields;
}

// The fields lie back to back without padding: the single bytes at 12 and 13 put battery_voltage
// at 14, off a 4-byte boundary, and the last field ends at 22.
constexpr PatchField kEnvironmentFields[] = {
    {"temperature", 0, 4, ValueKind::kFloat},
    {"humidity", 4, 4, ValueKind::kFloat},
    {"pressure", 8, 4, ValueKind::kFloat},
    {"battery_state", 12, 1, ValueKind::kByte},
    {"battery_charge", 13, 1, ValueKind::kByte},
    {"battery_voltage", 14, 4, ValueKind::kUInt32},
    {"battery_temperature", 18, 4, ValueKind::kInt32},
};

// glonass is a flag four bytes wide: true is stored as 01 00 00 00.
constexpr PatchField kPositionFields[] = {
    {"latitude", 0, 4, ValueKind::kFloat},
    {"longitude", 4, 4, ValueKind::kFloat},
    {"glonass", 8, 4, ValueKind::kFlag},
    {"satellites", 12, 4, ValueKind::kUInt32},
};

// Offsets come from the record layout, but the sizes are written out here and must agree with it.
constexpr PatchField kChannelFields[] = {
    {"unit", layout::channel_record::kUnit.offset, 1, ValueKind::kByte},
    {"display_unit", layout::channel_record::kDisplayUnit.offset, 1, ValueKind::kByte},
    {"sensor_type", layout::channel_record::kSensorType.offset, 1, ValueKind::kByte},
    {"enabled", layout::channel_record::kPollingEnabled.offset, 1, ValueKind::kFlag},
    {"autocalibration", layout::channel_record::kAutoCalibration.offset, 1, ValueKind::kFlag},
    {"lower_limit", layout::channel_record::kLowerLimit.offset, 4, ValueKind::kFloat},
    {"upper_limit", layout::channel_record::kUpperLimit.offset, 4, ValueKind::kFloat},
    {"upper_threshold_1", layout::channel_record::kUpperThreshold1.offset, 4, ValueKind::kFloat},
    {"upper_threshold_2", layout::channel_record::kUpperThreshold2.offset, 4, ValueKind::kFloat},
    {"lower_threshold_1", layout::channel_record::kLowerThreshold1.offset, 4, ValueKind::kFloat},
    {"lower_threshold_2", layout::channel_record::kLowerThreshold2.offset, 4, ValueKind::kFloat},
};

// Lowest byte first: 0x1234 in two bytes gives 34 12. A size above 4 leaves the further bytes
// zero; a size below 4 drops the high bytes, so callers must check the range first.
std::vector<std::uint8_t> LittleEndian(std::uint32_t value, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    for (std::size_t i = 0; i < size && i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

Problem ReadNumber(const Json& value, std::int64_t min, std::int64_t max, std::size_t size,
                   std::vector<std::uint8_t>& bytes) {
    // 64 bits hold both the signed and the unsigned 32-bit range, so one function serves both
    // kinds.
    std::int64_t number = 0;
    if (Problem problem = IntegerIn(value, min, max, number)) {
        return problem;
    }
    // The cast keeps the two's complement pattern: -5 in four bytes becomes FB FF FF FF.
    bytes = LittleEndian(static_cast<std::uint32_t>(number), size);
    return std::nullopt;
}

// Checks the value against the field's kind and fills `bytes` with exactly field.size bytes. On a
// problem the caller must not use `bytes`.
Problem ReadFieldValue(const Json& value, const PatchField& field,
                       std::vector<std::uint8_t>& bytes) {
    switch (field.kind) {
        case ValueKind::kInt32:
            return ReadNumber(value, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), field.size, bytes);
        case ValueKind::kUInt32:
            return ReadNumber(value, 0, std::numeric_limits<std::uint32_t>::max(), field.size,
                              bytes);
        case ValueKind::kByte:
            return ReadNumber(value, 0, 255, field.size, bytes);
        case ValueKind::kFlag: {
            bool flag = false;
            if (Problem problem = BooleanOf(value, flag)) {
                return problem;
            }
            bytes = LittleEndian(flag ? 1 : 0, field.size);
            return std::nullopt;
        }
        case ValueKind::kFloat: {
            if (value.is_null()) {
                bytes = LittleEndian(kAbsentValue, field.size);
                return std::nullopt;
            }
            // Anything that is not a number becomes NAN, so the one check below refuses wrong
            // types and unusable numbers alike. The limit matters because converting a double such
            // as 1e39, beyond the range of float, is undefined.
            const double number = value.is_number() ? value.get<double>() : NAN;
            if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
                return std::string("must be a number, or null for none");
            }
            bytes = LittleEndian(BitsFromFloat(static_cast<float>(number)), field.size);
            return std::nullopt;
        }
        case ValueKind::kText: {
            std::string text;
            // One byte is kept back for the terminating zero, so a text field needs a size of at
            // least 1.
            if (Problem problem = TextOf(value, field.size - 1, text)) {
                return problem;
            }
            // The whole field is zeroed first, so a short text also wipes the rest of the old one:
            // "AB" in four bytes is 41 42 00 00.
            bytes.assign(field.size, 0);
            std::copy(text.begin(), text.end(), bytes.begin());
            return std::nullopt;
        }
        case ValueKind::kBytes: {
            if (Problem problem = HexBytesOf(value, bytes)) {
                return problem;
            }
            // Short input is not padded: a 16-byte field needs 32 digits.
            if (bytes.size() != field.size) {
                return "must be " + std::to_string(2 * field.size) + " hex digits";
            }
            return std::nullopt;
        }
    }
    return std::string("cannot be read");
}

// Every key of `object` names one of `fields`; each value becomes a patch. `skip` names keys
// the caller reads itself.
Problem ReadPatches(const Json& object, std::span<const PatchField> fields, BlockPatches& patches,
                    std::span<const std::string_view> skip = {}) {
    // Checked before items(), which also accepts values that are not objects and would lead to
    // misleading key errors.
    if (!object.is_object()) {
        return std::string("must be an object");
    }
    for (const auto& [key, value] : object.items()) {
        // Skipped keys must be left out here, or the search below would report them as unknown.
        if (IsComment(key) || std::find(skip.begin(), skip.end(), key) != skip.end()) {
            continue;
        }
        // Named for the lambda: clang 14 cannot capture a structured binding.
        const std::string& name = key;
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const PatchField& f) { return f.key == name; });
        if (field == fields.end()) {
            return "unknown key '" + key + "'";
        }
        // The patch covers just this field, so applying it leaves its neighbours in the block as
        // they were.
        BlockPatch patch{field->offset, {}};
        if (Problem problem = ReadFieldValue(value, *field, patch.bytes)) {
            // The key goes in front of the reason, as in "humidity: must be a number, or null for
            // none".
            return key + ": " + *problem;
        }
        patches.push_back(std::move(patch));
    }
    return std::nullopt;
}

constexpr std::int64_t kChannels = kPhysicalChannels;
// The keys ReadChannel() handles itself. A new one must be listed here too, or ReadPatches()
// refuses it.
constexpr std::string_view kChannelOwnKeys[] = {"channel", "substance", "range", "faulty",
                                                "module"};

// Works from the general to the particular: a substance or range rebuilds the whole record, then
// single fields are written over it. The other order would lose the fields.
Problem ReadChannel(const Json& entry, DetectorSetup& setup) {
    if (!entry.is_object()) {
        return std::string("must be an object");
    }
    if (!entry.contains("channel")) {
        return std::string("needs a 'channel' (1.." + std::to_string(kChannels) + ")");
    }
    std::int64_t number = 0;
    if (Problem problem = IntegerIn(entry["channel"], 1, kChannels, number)) {
        return "'channel' " + *problem;
    }
    // Channels count from 1 in the file and from 0 in the array: channel 1 is index 0.
    ChannelSetup& channel = setup.channels[static_cast<std::size_t>(number - 1)];
    if (entry.contains("substance") || entry.contains("range")) {
        // Starts from the substance already in the record, so an entry with just a 'range' keeps
        // it. An entry with just a 'substance' gets range 0.
        std::int64_t substance =
            layout::LoadField(channel.record, layout::channel_record::kSubstance);
        if (entry.contains("substance")) {
            if (Problem problem =
                    IntegerIn(entry["substance"], 0, kSubstanceCount - 1, substance)) {
                return "'substance' " + *problem;
            }
        }
        std::int64_t range = 0;
        if (entry.contains("range")) {
            // The valid ranges depend on the substance, which is why it is settled first. With
            // three ranges, 0..2 are accepted.
            const int ranges = RangeCount(static_cast<int>(substance));
            if (Problem problem = IntegerIn(entry["range"], 0, ranges - 1, range)) {
                return "'range' " + *problem;
            }
        }
        // The new record takes over only the sensor type from the old one; limits and thresholds
        // set by an earlier entry for this channel are not carried along.
        channel.record = MakeChannelRecord(
            static_cast<int>(substance), static_cast<int>(range),
            layout::LoadField(channel.record, layout::channel_record::kSensorType));
    }
    if (entry.contains("module")) {
        if (Problem problem = ReadModule(entry["module"], channel.module)) {
            return "'module' " + *problem;
        }
    }
    if (entry.contains("faulty")) {
        if (Problem problem = BooleanOf(entry["faulty"], channel.faulty)) {
            return "'faulty' " + *problem;
        }
    }
    BlockPatches patches;
    if (Problem problem = ReadPatches(entry, kChannelFields, patches, kChannelOwnKeys)) {
        return problem;
    }
    // Applied once every field has been read, so a bad field leaves the record without any of this
    // entry's patches, though module and faulty may already be set.
    ApplyPatches(channel.record, patches);
    return std::nullopt;
}

}  // namespace

Problem ReadCommonBlock(const Json& value, DetectorSetup& setup) {
    // The converted table is a temporary that lives until ReadPatches() returns, which is as long
    // as the span needs it.
    return ReadPatches(value, PatchFieldsOf(kCommonBlockFields), setup.common);
}

Problem ReadCommunicationBlock(const Json& value, DetectorSetup& setup) {
    return ReadPatches(value, PatchFieldsOf(kCommunicationBlockFields), setup.communication);
}

Problem ReadLoRaWanBlock(const Json& value, DetectorSetup& setup) {
    return ReadPatches(value, PatchFieldsOf(kLoRaWanBlockFields), setup.lorawan);
}

Problem ReadEnvironment(const Json& value, DetectorSetup& setup) {
    return ReadPatches(value, kEnvironmentFields, setup.environment);
}

Problem ReadPosition(const Json& value, DetectorSetup& setup) {
    return ReadPatches(value, kPositionFields, setup.position);
}

Problem ReadChannels(const Json& value, DetectorSetup& setup) {
    if (!value.is_array()) {
        return std::string("must be a list");
    }
    // Entries take effect in list order, so a second entry for the same channel builds on the
    // first.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (Problem problem = ReadChannel(value[i], setup)) {
            // The index counts from 0: a fault in the third entry reads "[2]: ...", which the
            // top-level reader joins to the key.
            return "[" + std::to_string(i) + "]: " + *problem;
        }
    }
    return std::nullopt;
}

}  // namespace kavrim::sim::state
