// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SensorReadBack.h"

#include "core/base/NumberText.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/sensors/ConcentrationFormat.h"
#include "core/sensors/Units.h"
#include "core/settings/SensorProfileGrid.h"

namespace kavrim {
namespace {

using namespace layout::channel_record;

// Turns the last reads into text for the sensor page: the "as read" column of the parameter grid
// and the small grid beside it. SensorReadValueText takes the substance and the measurement unit
// from the sensor module and sends the other rows to RecordText, which decodes the channel record;
// SensorReadBackRows uses the module's state alone. Values that were not read become empty text,
// so a blank cell means "unknown" and not zero. Record numbers go through the same
// FormatConcentration as the values to write, which keeps the two columns comparable.
std::string ValidText(const SensorValue& value) {
    return value.valid ? value.text : std::string();
}

// The flag only picks the text for an absent value: for a threshold absence is a setting worth
// naming, for a limit the cell stays blank.
std::string RecordNumber(const ChannelRecord& record, const layout::ImageField& field,
                         bool threshold) {
    const std::optional<float> value = layout::LoadFloatField(record, field);
    if (!value) {
        return threshold ? "не установлен" : "";
    }
    return FormatConcentration(*value);
}

std::string RecordText(int row, const ChannelRecord& record) {
    switch (row) {
        case kPollingRow:
            // These words must match kPollingTexts in SensorProfileGrid.cpp, or equal settings
            // would look different in the two columns.
            return layout::LoadField(record, kPollingEnabled) != 0 ? "разрешен" : "запрещен";
        case kAutoCalibrationRow:
            return layout::LoadField(record, kAutoCalibration) != 0 ? "включена" : "отключена";
        case kDisplayUnitRow:
            return std::string(UnitDisplayText(layout::LoadField(record, kDisplayUnit)));
        case kUpperLimitRow:
            return RecordNumber(record, kUpperLimit, false);
        case kLowerLimitRow:
            return RecordNumber(record, kLowerLimit, false);
        case kUpperThreshold1Row:
            return RecordNumber(record, kUpperThreshold1, true);
        case kUpperThreshold2Row:
            return RecordNumber(record, kUpperThreshold2, true);
        case kLowerThreshold1Row:
            return RecordNumber(record, kLowerThreshold1, true);
        case kLowerThreshold2Row:
            return RecordNumber(record, kLowerThreshold2, true);
        // Group rows and the range row have no field of their own here and show nothing.
        default:
            return {};
    }
}

// V1, else S1 (and V2, else S2).
std::string SignalText(const SensorValue& signal, const SensorValue& semiconductor) {
    // A valid signal wins even when its text is empty; with neither valid the cell is empty.
    return signal.valid ? signal.text : ValidText(semiconductor);
}

std::string Resolution(const SensorState& sensor) {
    // A slope needs both points complete, so one missing value leaves the row blank.
    const SensorValue* needed[] = {&sensor.signalPoint1, &sensor.signalPoint2,
                                   &sensor.concentrationPoint1, &sensor.concentrationPoint2};
    for (const SensorValue* value : needed) {
        if (!value->valid) {
            return {};
        }
    }
    const double v1 = LeadingDouble(sensor.signalPoint1.text);
    const double v2 = LeadingDouble(sensor.signalPoint2.text);
    // Numbers are compared, not texts, so "0.5" and "0.50" count as equal and the division by zero
    // is avoided.
    if (v2 == v1) {
        return {};  // no resolution to show rather than "inf"
    }
    const double c1 = LeadingDouble(sensor.concentrationPoint1.text);
    const double c2 = LeadingDouble(sensor.concentrationPoint2.text);
    // With C1 = 0, C2 = 20, V1 = 0.4 and V2 = 2.0 this gives 20 / 1.6, shown as "12.500000". A
    // signal that falls as the concentration rises gives a negative value.
    return FormatFixed((c2 - c1) / (v2 - v1), 6);
}

}  // namespace

std::string SensorReadValueText(int row, const SensorState& sensor, const DeviceState& device,
                                int channel) {
    // The module's two rows are answered before the channel is checked, so they show even when the
    // channel record was not read.
    if (row == kAnalyteRow) {
        return ValidText(sensor.analyteCode);
    }
    if (row == kMeasurementUnitRow) {
        return ValidText(sensor.measurementUnit);
    }
    // The bounds come first because the flag is indexed by the channel.
    if (channel < 0 || channel >= static_cast<int>(detector::kChannelSlots) ||
        !device.channelRecordValid[static_cast<std::size_t>(channel)]) {
        return {};
    }
    return RecordText(row, device.channelRecords[static_cast<std::size_t>(channel)]);
}

// The order here is the order on screen. When a row is added, kSensorReadBackRows must grow with
// it or the list no longer compiles.
std::array<SensorReadBackRow, kSensorReadBackRows> SensorReadBackRows(const SensorState& sensor) {
    return {{
        {"Считанные параметры сенсора", "", true},
        {"Тип сенсора", ValidText(sensor.sensorType)},
        {"V1/S1", SignalText(sensor.signalPoint1, sensor.semiconductorPoint1)},
        {"C1", ValidText(sensor.concentrationPoint1)},
        {"V2/S2", SignalText(sensor.signalPoint2, sensor.semiconductorPoint2)},
        {"C2", ValidText(sensor.concentrationPoint2)},
        {"Разрешение", Resolution(sensor)},
    }};
}

}  // namespace kavrim
