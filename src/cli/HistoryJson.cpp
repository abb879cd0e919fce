// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HistoryJson.h"

#include <cstdio>

#include "core/journals/EventMessages.h"
#include "core/journals/JournalTime.h"
#include "core/journals/MeJournalRows.h"

namespace kavrim::cli {
namespace {

// Turns the records of the service history into the JSON objects that the history commands print
// and export. Most functions convert one kind of record, and CardJson starts from DetectorJson and
// adds the card's lists to it, using the smaller converters where they exist. Missing optional
// values and the texts passed through OptionalText become null, so a key stays present when its
// value is unknown. The functions share no state and only read their arguments. DateText and
// VerificationDue also serve the text output, which keeps the dates the same in both forms.
constexpr std::time_t kSecondsPerDay = 24 * 60 * 60;

// A side that was not recorded is null as a whole, while a recorded side without a concentration
// is an object with a null in it. Concentration 50 with V1 of 0.4 gives {"concentration": 50,
// "V1": 0.4}.
Json SideJson(const std::optional<CalibrationSide>& side) {
    if (!side) {
        return nullptr;
    }
    Json json = Json::object();
    json["concentration"] = side->concentration ? NumberJson(*side->concentration) : Json();
    // The names become keys beside "concentration", so they have to differ from it and from each
    // other; a repeated name would overwrite the earlier value.
    for (const CalibrationValue& value : side->values) {
        json[value.name] = NumberJson(value.value);
    }
    return json;
}

// A default-constructed Json is null, which lets a reader tell "not known" from a text.
Json OptionalText(const std::string& text) {
    return text.empty() ? Json() : Json(text);
}

}  // namespace

std::string DateText(std::uint32_t verificationDate) {
    // The detector counts the date as if it were in UTC.
    const std::time_t seconds = verificationDate;
    // gmtime_r and not localtime_r, so that the day does not depend on the computer's time zone:
    // 1709251200 is 2024-03-01 everywhere, while local time west of Greenwich would give
    // 2024-02-29.
    std::tm date{};
    gmtime_r(&seconds, &date);
    // Large enough for any three int values: 3 times 11 characters, two dashes and the final zero
    // make 36.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.tm_year + 1900, date.tm_mon + 1,
                  date.tm_mday);
    return text;
}

// With a date of 1709251200 (2024-03-01) and an interval of 365 days, 31536000 seconds are added,
// which gives 1740787200 (2025-03-01).
std::optional<std::time_t> VerificationDue(const HistoryDetector& detector,
                                           const HistorySettings& settings) {
    if (!detector.verificationDate) {
        return std::nullopt;
    }
    // kSecondsPerDay is a std::time_t, which keeps the product out of 32-bit int arithmetic, where
    // it would overflow from 24856 days on.
    return static_cast<std::time_t>(*detector.verificationDate) +
           settings.verificationIntervalDays * kSecondsPerDay;
}

// modbus_address is tested for presence and not for its value, so an address of 0 would be printed
// as 0 and not as null.
Json DetectorJson(const HistoryDetector& detector, const HistorySettings& settings) {
    const auto due = VerificationDue(detector, settings);
    return {{"serial", detector.serial},
            {"dev_eui", OptionalText(detector.devEui)},
            {"firmware", OptionalText(detector.firmware)},
            {"module_firmware", OptionalText(detector.moduleFirmware)},
            {"modbus_address", detector.modbusAddress ? Json(*detector.modbusAddress) : Json()},
            {"first_seen", TimeJson(detector.firstSeen)},
            {"last_seen", TimeJson(detector.lastSeen)},
            {"verification_date",
             detector.verificationDate ? Json(DateText(*detector.verificationDate)) : Json()},
            {"verification_due", due ? Json(DateText(static_cast<std::uint32_t>(*due))) : Json()}};
}

// Also used for the card's list and for last_calibration in DueJson, so a changed key shows up in
// all three outputs. The failure text is passed on whatever the result is.
Json CalibrationJson(const CalibrationRecord& c) {
    return {{"id", c.id},
            {"detector_serial", c.detectorSerial},
            {json_key::kChannel, c.channel},
            {"sensor_type", c.sensorType},
            {"sensor_serial", OptionalText(c.sensorSerial)},
            {"point", c.point},
            {json_key::kValue, NumberJson(c.value)},
            {"result", c.ok ? "ok" : "failed"},
            {"failure", OptionalText(c.failure)},
            {json_key::kTime, TimeJson(c.time)},
            {"technician", OptionalText(c.technician)},
            {"as_found", SideJson(c.asFound)},
            {"as_left", SideJson(c.asLeft)}};
}

Json SensorJson(const HistorySensor& sensor) {
    return {{json_key::kChannel, sensor.channel},
            {"sensor_type", sensor.sensorType},
            {"sensor_serial", OptionalText(sensor.sensorSerial)},
            {json_key::kSubstance, OptionalText(sensor.substance)},
            {"range", OptionalText(sensor.range)},
            {"first_seen", TimeJson(sensor.firstSeen)},
            {"last_seen", TimeJson(sensor.lastSeen)}};
}

// Has the same keys as the events that "journal events --json" reads from a detector, so both
// outputs can be handled alike.
Json EventRecordJson(const ArchivedEvent& event) {
    return {{json_key::kTime, TimeJson(EventJournalTime(event.record))},
            {json_key::kCode, event.record.code},
            {json_key::kMessage, EventJournalMessage(event.record)}};
}

// Builds the rows for this one record and uses the first, so the cells are the texts of the
// journal's row and not numbers. Channel cells A and B with coordinates P give ["A", "B", "P"]; a
// record without a row gives an empty array.
Json MeasurementRecordJson(const ArchivedMeasurement& measurement) {
    const std::vector<MeJournalRow> rows = BuildMeJournalRows({measurement.record}, false);
    Json cells = Json::array();
    if (!rows.empty()) {
        for (const std::string& cell : rows.front().channels) {
            cells.push_back(cell);
        }
        cells.push_back(rows.front().coordinates);
    }
    return {{json_key::kTime, TimeJson(measurement.record.time)}, {"cells", cells}};
}

// The last calibration is embedded as a complete object, so its id and results need no second
// query.
Json DueJson(const CalibrationDue& due) {
    return {{"detector_serial", due.detectorSerial},
            {json_key::kChannel, due.channel},
            {"sensor_type", due.sensorType},
            {"sensor_serial", OptionalText(due.sensorSerial)},
            {"last_calibration", CalibrationJson(due.last)},
            {"due", TimeJson(due.due)}};
}

// The order of the keys added here matters little, but their names are listed in kHistoryJsonHelp
// and have to stay in step with it.
Json CardJson(const DetectorCard& card, const HistorySettings& settings) {
    Json json = DetectorJson(card.detector, settings);
    // Both branches have to be of type Json; the empty one is null for a detector whose parameters
    // were never stored.
    json["last_snapshot"] = card.lastSnapshot
                                ? Json{{json_key::kTime, TimeJson(card.lastSnapshot->time)},
                                       {"profile", card.lastSnapshot->profile}}
                                : Json();
    // Starting from Json::array() makes an empty list print as [] and not as null; the lists below
    // do the same.
    Json sensors = Json::array();
    for (const HistorySensor& sensor : card.sensors) {
        sensors.push_back(SensorJson(sensor));
    }
    json["sensors"] = sensors;
    Json calibrations = Json::array();
    for (const CalibrationRecord& calibration : card.calibrations) {
        calibrations.push_back(CalibrationJson(calibration));
    }
    json["calibrations"] = calibrations;
    json["journal_archive"] = {{"events", card.archive.events},
                               {"measurements", card.archive.measurements}};
    Json clears = Json::array();
    // The flags tell which journals the clear was meant for. The two "_cleared" values are null
    // when nothing was recorded for them, which is not the same as a recorded 0.
    for (const JournalClearRecord& clear : card.clears) {
        clears.push_back(
            {{json_key::kTime, TimeJson(clear.time)},
             {"events", clear.events},
             {"measurements", clear.measurements},
             {"events_cleared", clear.eventsCleared ? Json(*clear.eventsCleared) : Json()},
             {"measurements_cleared",
              clear.measurementsCleared ? Json(*clear.measurementsCleared) : Json()},
             {"result", clear.ok ? "ok" : "failed"}});
    }
    json["journal_clears"] = clears;
    Json writes = Json::array();
    for (const DeviceWriteHistory& write : card.writes) {
        // The items are keyed by name, so if a name occurs twice in one write, only its last
        // outcome remains.
        Json items = Json::object();
        for (const WrittenItem& item : write.items) {
            items[item.name] = item.outcome;
        }
        writes.push_back({{json_key::kTime, TimeJson(write.time)},
                          {"items", items},
                          {"serial_given", OptionalText(write.serialGiven)},
                          {"clock_set", write.clockSet},
                          {"journals_cleared", write.journalsCleared}});
    }
    json["device_writes"] = writes;
    Json factory = Json::array();
    for (const FactoryOperationRecord& operation : card.factoryOperations) {
        factory.push_back({{json_key::kTime, TimeJson(operation.time)},
                           {json_key::kChannel, operation.channel},
                           {"operation", operation.save ? "save" : "load"},
                           {"result", operation.ok ? "ok" : "failed"}});
    }
    json["factory_operations"] = factory;
    Json sensitivity = Json::array();
    for (const SensorSensitivity& sensor : card.sensitivity) {
        Json points = Json::array();
        // Every point is given here, where the text card shows only the last one. calibration_id
        // refers to the id in the calibrations list.
        for (const SensitivityPoint& point : sensor.points) {
            points.push_back({{"calibration_id", point.calibrationId},
                              {json_key::kTime, TimeJson(point.time)},
                              {"sensitivity", NumberJson(point.sensitivity)},
                              {"change", NumberJson(point.change)}});
        }
        sensitivity.push_back({{json_key::kChannel, sensor.channel},
                               {"sensor_type", sensor.sensorType},
                               {"sensor_serial", OptionalText(sensor.sensorSerial)},
                               {"points", points}});
    }
    json["sensitivity"] = sensitivity;
    return json;
}

}  // namespace kavrim::cli
