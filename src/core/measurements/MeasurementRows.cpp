// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measurements/MeasurementRows.h"

#include "core/base/NumberText.h"
#include "core/measurements/BatteryStateText.h"
#include "core/measurements/ChannelStateText.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/sensors/ConcentrationFormat.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"

namespace kavrim {
namespace {

namespace record_fields = layout::channel_record;

// The state BatteryStateText shows as "отсутствует", and also the last of the alarm states 3 to 5.
constexpr std::int32_t kBatteryAbsent = 5;
// That is -99.9 degrees; anything lower leaves the temperature cell empty.
constexpr std::int32_t kLowestBatteryTemperature = -999;  // tenths of a degree

int Field(const ChannelRecord& record, const layout::ImageField& field) {
    return static_cast<int>(layout::LoadField(record, field));
}

// Status and values are needed together, because the status decides whether a value may be shown.
bool MeasurementsValid(const DeviceState& state) {
    return state.channelStatusValid && state.channelValuesValid;
}

// The raw bits are compared before conversion: as floats, a NaN pattern would not equal even
// itself.
std::optional<float> Present(std::uint32_t bits) {
    if (bits == kAbsentValue) {
        return std::nullopt;
    }
    return FloatFromBits(bits);
}

// Both limits belong to the good range, so 50.0 against a high of 50.0 raises no alarm. A missing
// value raises none either.
bool Outside(std::optional<float> value, float low, float high) {
    return value && (*value < low || *value > high);
}

// "21.5 град.C", "96.0%": the value by the concentration rule and its unit; empty without it.
std::string WithUnit(std::optional<float> value, const char* unit) {
    return value ? FormatConcentration(*value) + unit : std::string();
}

// Fills the row from two independent sources: the channel record gives the component and unit, the
// polled status and values give the reading, state text and shade. Whatever is not valid leaves
// its cells at their defaults.
MeasurementChannelRow ChannelRow(const DeviceState& state, std::size_t slot) {
    MeasurementChannelRow row;
    row.channel = std::to_string(slot + 1);
    const ChannelRecord& record = state.channelRecords[slot];
    const bool recordValid = state.channelRecordValid[slot];
    if (recordValid) {
        row.component = SubstanceFormula(Field(record, record_fields::kSubstance));
    }
    // The component is already set, so a channel can show its substance before any measurement has
    // arrived.
    if (!MeasurementsValid(state)) {
        return row;
    }
    const std::uint8_t status = state.channelStatus[slot];
    const std::optional<float> value = Present(state.channelValues[slot]);
    // A value may be present for a disabled channel or a faulty sensor, but it is not shown; the
    // state text gives the reason.
    if (value && (status & (kChannelDisabled | kChannelSensorFaulty)) == 0) {
        row.reading = FormatConcentration(*value);
        // The unit comes from the record, so without one the bare number is shown.
        if (recordValid) {
            row.reading += ' ';
            row.reading += UnitDisplayText(Field(record, record_fields::kDisplayUnit));
        }
    }
    row.state = ChannelStateText(status);
    // The alarm bits are tested first and win over the disabled shade. ChannelStateText ranks them
    // the other way: status 3 (disabled and faulty) gives the text "канал отключен" on an alarm
    // row.
    if ((status & (kChannelSensorFaulty | kChannelThresholdExceeded)) != 0) {
        row.shade = RowShade::kAlarm;
    } else if ((status & kChannelDisabled) != 0) {
        row.shade = RowShade::kDisabled;
    }
    return row;
}

}  // namespace

int ShownChannelCount(const DeviceState& state) {
    return state.commonValid ? PolledChannelCount(state.common) : 0;
}

// Rows take the slots from 0 upward without gaps; the mask gives only their number. Bits 0 and 2
// set give two rows, for slots 0 and 1. The count is at most eight, the number of channel slots.
std::vector<MeasurementChannelRow> MeasurementChannelRows(const DeviceState& state) {
    std::vector<MeasurementChannelRow> rows;
    const int count = ShownChannelCount(state);
    rows.reserve(static_cast<std::size_t>(count));
    for (int channel = 0; channel < count; ++channel) {
        rows.push_back(ChannelRow(state, static_cast<std::size_t>(channel)));
    }
    return rows;
}

std::optional<std::string> ChannelGraphTitle(const DeviceState& state, int channel) {
    if (channel < 0 || channel >= ShownChannelCount(state)) {
        return std::nullopt;
    }
    const auto slot = static_cast<std::size_t>(channel);
    const ChannelRecord& record = state.channelRecords[slot];
    // Either source can switch the channel off: the setting in its record or, once a status has
    // been read, the status bit. The record may still be invalid at this point, which the next
    // check covers before the result matters.
    const bool switchedOff =
        Field(record, record_fields::kPollingEnabled) == 0 ||
        (state.channelStatusValid && (state.channelStatus[slot] & kChannelDisabled) != 0);
    if (!state.channelRecordValid[slot] || switchedOff) {
        return std::nullopt;
    }
    std::string title(SubstanceFormula(Field(record, record_fields::kSubstance)));
    title += ", ";
    title += UnitDisplayText(Field(record, record_fields::kDisplayUnit));
    return title;
}

std::array<MeasurementEnvironmentRow, kEnvironmentRowCount> MeasurementEnvironmentRows(
    const DeviceState& state) {
    // The order must match EnvironmentRowIndex, as the values below are placed by those indices.
    // Titles and labels are always there; cells without data stay empty and without alarm.
    std::array<MeasurementEnvironmentRow, kEnvironmentRowCount> rows{{
        {"Окр. среда", "", true, false},
        {"Температура", "", false, false},
        {"Влажность", "", false, false},
        {"Давление", "", false, false},
        {"Аккумулятор", "", true, false},
        {"Состояние", "", false, false},
        {"Напряжение", "", false, false},
        {"Температура", "", false, false},
        {"Координаты", "", true, false},
    }};
    if (state.environmentValid) {
        const std::optional<float> temperature = Present(state.temperature);
        const std::optional<float> humidity = Present(state.humidity);
        const std::optional<float> pressure = Present(state.pressure);
        rows[kTemperatureRow].value = WithUnit(temperature, " град.C");
        rows[kTemperatureRow].alarm = Outside(temperature, -40.0f, 50.0f);
        rows[kHumidityRow].value = WithUnit(humidity, "%");
        rows[kHumidityRow].alarm = Outside(humidity, 30.0f, 95.0f);
        rows[kPressureRow].value = WithUnit(pressure, " кПа");
        rows[kPressureRow].alarm = Outside(pressure, 88.0f, 125.0f);

        const std::int32_t battery = state.batteryState;
        rows[kBatteryStateRow].value = BatteryStateText(battery, state.batteryCharge);
        // Alarm for the states 3 to 5, and for state 0 with a low charge: 10% raises it, 11% does
        // not.
        rows[kBatteryStateRow].alarm = (battery >= 3 && battery <= kBatteryAbsent) ||
                                       (battery == 0 && state.batteryCharge <= 10);
        // Without a battery its voltage and temperature mean nothing.
        if (battery != kBatteryAbsent) {
            rows[kBatteryVoltageRow].value = std::to_string(state.batteryVoltage) + " мВ";
            // In millivolts: 2899 raises the alarm, 2900 does not.
            rows[kBatteryVoltageRow].alarm = state.batteryVoltage <= 2899;
            // The value is in tenths, and dividing by 10.0 rather than 10 keeps the fraction: 215
            // gives 21.5.
            if (state.batteryTemperature >= kLowestBatteryTemperature) {
                rows[kBatteryTemperatureRow].value =
                    FormatConcentration(state.batteryTemperature / 10.0) + " град.C";
            }
        }
    }
    // Checked apart from the environment, so coordinates can appear while the rows above are
    // empty.
    if (state.positionValid) {
        rows[kCoordinatesRow].value =
            FormatPosition(state.latitude, state.longitude, state.glonass != 0);
    }
    return rows;
}

}  // namespace kavrim
