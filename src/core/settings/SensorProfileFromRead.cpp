// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SensorProfileFromRead.h"

#include <optional>

#include "core/modbus/DetectorLayouts.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"

namespace kavrim {
namespace {

using namespace layout::channel_record;

// Builds a SensorProfile from what was read from a detector: the sensor's own identification texts
// and the channel's record. Substance and unit are taken from the sensor's texts first, with the
// record's codes as the second choice, and both must be settled before RangeOf can pick a range.
// The remaining fields come from the record; without a valid one they keep their defaults.
std::optional<int> SubstanceOfCas(const SensorValue& cas) {
    if (!cas.valid) {
        return std::nullopt;
    }
    for (int substance = 0; substance < kSubstanceCount; ++substance) {
        if (SubstanceCas(substance) == cas.text) {
            return substance;
        }
    }
    return std::nullopt;
}

// An invalid or unknown identifier gives nullopt rather than code 0, so the caller can still turn
// to the record.
std::optional<int> UnitOfIdentifier(const SensorValue& unit) {
    if (!unit.valid) {
        return std::nullopt;
    }
    for (int code = 0; code < kUnitCount; ++code) {
        if (UnitIdentifier(code) == unit.text) {
            return code;
        }
    }
    return std::nullopt;
}

// A threshold the record does not hold is "no threshold" (0), not the catalogue's default.
float OwnThreshold(std::optional<float> value) {
    // A threshold of 25 is kept, while -1 and 1e8 both become 0. NaN fails the comparisons and
    // becomes 0 too.
    return value && *value > 0 && *value < kCatalogueThresholdFrom ? *value : 0.0f;
}

int RangeOf(int substance, std::optional<int> unit, const ChannelRecord* record) {
    const int count = RangeCount(substance);
    if (record != nullptr) {
        const auto lower = layout::LoadFloatField(*record, kLowerLimit);
        const auto upper = layout::LoadFloatField(*record, kUpperLimit);
        for (int range = 0; range < count; ++range) {
            const RangeLimits limits = RangeLimitsOf(substance, range);
            // Both limits must be equal to the catalogue's; one matching limit does not select a
            // range.
            if (lower == limits.lower && upper == limits.upper) {
                return range;
            }
        }
    }
    // Without a unit the condition is false at once and the loop is skipped. Otherwise the first
    // range with that unit wins, even if several share it.
    for (int range = 0; unit && range < count; ++range) {
        if (RangeUnitCode(substance, range) == *unit) {
            return range;
        }
    }
    // The second range is the default, as in the profile reader; a substance with a single range
    // gets 0.
    return count > 1 ? 1 : 0;
}

}  // namespace

SensorProfile SensorProfileFromRead(const SensorState& sensor, const DeviceState& device,
                                    int channel) {
    SensorProfile profile;
    const bool inRange = channel >= 0 && channel < static_cast<int>(detector::kChannelSlots);
    // Slot 0 merely keeps the index valid for a channel outside the table; inRange still makes the
    // record null in that case.
    const auto slot = static_cast<std::size_t>(inRange ? channel : 0);
    const ChannelRecord* record =
        inRange && device.channelRecordValid[slot] ? &device.channelRecords[slot] : nullptr;

    std::optional<int> substance = SubstanceOfCas(sensor.analyteCode);
    std::optional<int> unit = UnitOfIdentifier(sensor.measurementUnit);
    if (record != nullptr) {
        const auto recorded = static_cast<int>(layout::LoadField(*record, kSubstance));
        // The record's code fills in only when the sensor's text gave nothing. A code beyond the
        // catalogue is ignored, which leaves casIndex at 0.
        if (!substance && recorded < kSubstanceCount) {
            substance = recorded;
        }
        const auto recordedUnit = static_cast<int>(layout::LoadField(*record, kUnit));
        if (!unit && recordedUnit < kUnitCount) {
            unit = recordedUnit;
        }
    }
    profile.casIndex = substance.value_or(0);
    profile.utCode = unit.value_or(kRangeUnit);
    profile.rangeIndex = RangeOf(profile.casIndex, unit, record);
    // Thresholds stay at kUnsetThreshold on this path, meaning the catalogue's defaults, whereas a
    // record that lacks one yields 0, no threshold.
    if (record == nullptr) {
        return profile;
    }
    // A limit the record does not supply becomes -1, which leaves it to the chosen range.
    profile.cl = layout::LoadFloatField(*record, kLowerLimit).value_or(kRangeLimit);
    profile.ch = layout::LoadFloatField(*record, kUpperLimit).value_or(kRangeLimit);
    profile.printCode = static_cast<std::int32_t>(layout::LoadField(*record, kDisplayUnit));
    profile.sensorTypeIndex = static_cast<std::int32_t>(layout::LoadField(*record, kSensorType));
    // Any value other than 0 counts as on and is stored as 1.
    profile.enabled = layout::LoadField(*record, kPollingEnabled) != 0 ? 1 : 0;
    profile.autoc = layout::LoadField(*record, kAutoCalibration) != 0 ? 1 : 0;
    profile.thUp1 = OwnThreshold(layout::LoadFloatField(*record, kUpperThreshold1));
    profile.thUp2 = OwnThreshold(layout::LoadFloatField(*record, kUpperThreshold2));
    profile.thDn1 = OwnThreshold(layout::LoadFloatField(*record, kLowerThreshold1));
    profile.thDn2 = OwnThreshold(layout::LoadFloatField(*record, kLowerThreshold2));
    return profile;
}

}  // namespace kavrim
