// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ChannelRecords.h"

#include "core/base/ByteOrder.h"
#include "core/sensors/AlarmThresholds.h"
#include "core/sensors/SensorType.h"
#include "core/sensors/SubstanceCatalogue.h"

namespace kavrim::sim {
namespace {

struct DefaultChannel {
    int substance;
    int range;
    SensorType type;
};

// Substance index, catalogue range, sensor type; by channel.
constexpr DefaultChannel kDefaultChannels[kPhysicalChannels] = {
    {14, 1, SensorType::Elchem},   // CO 0..320 mg/m3, 20/100
    {10, 1, SensorType::Elchem},   // H2S 0..32 mg/m3, 3/10
    {6, 1, SensorType::Oksik},     // O2 0..32 %, below 18 / above 23
    {7, 3, SensorType::TcatBrdg},  // CH4 0..114 %LEL, 10/20
    {0, 1, SensorType::Elchem},    // NO2 0..32 mg/m3, 2/10
    {11, 1, SensorType::Elchem},   // SO2 0..32 mg/m3, 2/5
    {2, 1, SensorType::Elchem},    // NH3 0..200 mg/m3, 20/60
    {13, 1, SensorType::OptoDyn},  // CO2 0..5 %, 0.5/1.5
};

}  // namespace

ChannelRecord MakeChannelRecord(int substance, int range, int sensorType) {
    using namespace layout::channel_record;
    // Starting from zeros means that a field not stored below reads as 0.
    ChannelRecord record{};
    const int unit = RangeUnitCode(substance, range);
    layout::StoreField(record, kSubstance, static_cast<std::uint8_t>(substance));
    layout::StoreField(record, kUnit, static_cast<std::uint8_t>(unit));
    // The display unit starts equal to the measuring unit, so both fields come from the same range
    // lookup.
    layout::StoreField(record, kDisplayUnit, static_cast<std::uint8_t>(unit));
    layout::StoreField(record, kSensorType, static_cast<std::uint8_t>(sensorType));
    // This flag is only part of the record's contents: ChannelModel picks the polled channels from
    // SensorsMask and does not look at it.
    layout::StoreField(record, kPollingEnabled, 1);
    layout::StoreField(record, kAutoCalibration, 1);
    layout::StoreField(record, kFiller1, 255);
    layout::StoreField(record, kFiller2, 255);
    const RangeLimits limits = RangeLimitsOf(substance, range);
    layout::StoreFloatField(record, kLowerLimit, limits.lower);
    layout::StoreFloatField(record, kUpperLimit, limits.upper);
    const AlarmThresholds thresholds = DefaultAlarmThresholds(substance, range);
    layout::StoreFloatField(record, kUpperThreshold1, thresholds.upper1);
    layout::StoreFloatField(record, kUpperThreshold2, thresholds.upper2);
    layout::StoreFloatField(record, kLowerThreshold1, thresholds.lower1);
    layout::StoreFloatField(record, kLowerThreshold2, thresholds.lower2);
    return record;
}

ChannelSetups DefaultChannels() {
    ChannelSetups channels;
    for (int channel = 0; channel < kPhysicalChannels; ++channel) {
        const DefaultChannel& c = kDefaultChannels[channel];
        channels[static_cast<std::size_t>(channel)].record =
            MakeChannelRecord(c.substance, c.range, static_cast<int>(c.type));
    }
    return channels;
}

}  // namespace kavrim::sim
