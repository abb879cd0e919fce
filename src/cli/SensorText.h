// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/modbus/DetectorBlocks.h"
#include "core/sensorproto/SensorExchange.h"
#include "core/sensorproto/SensorState.h"

namespace kavrim::cli {

// How kavrim-cli shows what the engine read from a sensor module. Texts from the link are
// Windows-1251 and are shown in UTF-8.

// Every valid SensorState field as "name: text" (a group's texts comma separated).
void PrintSensorFields(std::ostream& out, const SensorState& sensor);
nlohmann::ordered_json SensorFieldsJson(const SensorState& sensor);

// The channel record as "channel_record.key: value" lines, or as an object: substance, units,
// sensor type, polling, automatic calibration, limits and thresholds (null: not set).
void PrintChannelRecord(std::ostream& out, const ChannelRecord& record);
nlohmann::ordered_json ChannelRecordJson(const ChannelRecord& record);

// What one read brought, in the order of its answer: its value texts, or an error answer's fault
// flags. Nothing answered: not valid.
struct ReadOutcome {
    bool valid = false;
    bool fault = false;
    std::vector<std::string> texts;  // the fault flags for an error answer
};
ReadOutcome OutcomeOfRead(const SensorState& sensor, const SensorRead& read);
// The values a write or calibration was answered with, in answer order; not valid when it
// failed.
ReadOutcome OutcomeOfWrite(const SensorState& sensor, const SensorWrite& write);

// The texts comma separated; an error answer as "fault <flags>" and one line per fault message.
void PrintOutcome(std::ostream& out, const ReadOutcome& outcome);
// "name: ..." the same way, the fault messages indented under it.
void PrintNamedOutcome(std::ostream& out, std::string_view name, const ReadOutcome& outcome);

}  // namespace kavrim::cli
