// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/DeviceState.h"

namespace kavrim {

// The background of a row of the measurements page.
enum class RowShade : std::uint8_t {
    kNone,
    kAlarm,     // light red: a faulty sensor, a threshold exceeded, a value out of its range
    kDisabled,  // grey: the channel is switched off
};

// One row of the channel list: what the polled channel of that slot shows.
struct MeasurementChannelRow {
    std::string channel;    // "1"
    std::string component;  // the substance's formula
    std::string reading;    // "12.5 мг/м3"; empty without a reading to trust
    std::string state;      // "превышен порог 2 (вниз)"
    RowShade shade = RowShade::kNone;
};

// How many channels the detector polls (set bits of SensorsMask); none while its common block
// has not been read.
int ShownChannelCount(const DeviceState& state);

// One row per polled channel.
std::vector<MeasurementChannelRow> MeasurementChannelRows(const DeviceState& state);

// The title of the graph pane of polled channel `channel` ("CO, мг/м3"); none when the pane is
// to stay empty: no valid record, or the channel switched off.
std::optional<std::string> ChannelGraphTitle(const DeviceState& state, int channel);

// The rows of the environment list, in this order.
enum EnvironmentRowIndex : int {
    kEnvironmentTitleRow,
    kTemperatureRow,
    kHumidityRow,
    kPressureRow,
    kBatteryTitleRow,
    kBatteryStateRow,
    kBatteryVoltageRow,
    kBatteryTemperatureRow,
    kCoordinatesRow,
    kEnvironmentRowCount,
};

struct MeasurementEnvironmentRow {
    std::string label;
    std::string value;
    bool boldLabel = false;
    bool alarm = false;  // the value is out of its range
};

std::array<MeasurementEnvironmentRow, kEnvironmentRowCount> MeasurementEnvironmentRows(
    const DeviceState& state);

}  // namespace kavrim
