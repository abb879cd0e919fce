// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "cli/JsonOutput.h"
#include "core/history/HistoryRecords.h"
#include "core/settings/HistorySettings.h"

namespace kavrim::cli {

// The service history's records as the history commands print them with --json. The keys are
// stable (kavrim-cli history --help lists them): detectors serial, dev_eui, firmware,
// module_firmware, first_seen, last_seen, verification_date, verification_due; calibrations id,
// detector_serial, channel, sensor_type, sensor_serial, point, value, result ("ok" or
// "failed"), time, technician, as_found and as_left (objects with concentration and the point's
// values, or null); journal records time and message (events) or the row's cells
// (measurements).
inline constexpr std::string_view kHistoryJsonHelp =
    "The history commands read the service history only (no link): --history FILE names it.\n"
    "With --json (times ISO 8601 with the offset, numbers as numbers) the keys are:\n"
    "  detectors: serial, dev_eui, firmware, module_firmware, modbus_address, first_seen,\n"
    "    last_seen, verification_date, verification_due\n"
    "  calibrations: id, detector_serial, channel, sensor_type, sensor_serial, point, value,\n"
    "    result (\"ok\" or \"failed\"), failure, time, technician, as_found, as_left (objects\n"
    "    with concentration and the point's values, V1, C1, ..., or null)\n"
    "  journal records: time, code and message (events); time and cells (measurements)\n"
    "  show adds sensors, last_snapshot, journal_archive, journal_clears, device_writes,\n"
    "    factory_operations and sensitivity (per sensor: points with calibration_id, time,\n"
    "    sensitivity (C2 - C1) / (V2 - V1) and change since the first)";

Json DetectorJson(const HistoryDetector& detector, const HistorySettings& settings);
Json CalibrationJson(const CalibrationRecord& calibration);
Json SensorJson(const HistorySensor& sensor);
Json EventRecordJson(const ArchivedEvent& event);
Json MeasurementRecordJson(const ArchivedMeasurement& measurement);
Json CardJson(const DetectorCard& card, const HistorySettings& settings);
Json DueJson(const CalibrationDue& due);

// The verification date as the detector keeps it, and when the next is due; nullopt when the
// date was never read.
std::optional<std::time_t> VerificationDue(const HistoryDetector& detector,
                                           const HistorySettings& settings);
// "2024-03-01" of a verification date.
std::string DateText(std::uint32_t verificationDate);

}  // namespace kavrim::cli
