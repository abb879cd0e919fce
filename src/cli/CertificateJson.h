// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/JsonOutput.h"
#include "core/history/Certificate.h"

namespace kavrim::cli {

// The calibration certificate's content as JSON, the same content the window program prints:
//   tool, tool_version, detector_serial, firmware, verification_date ("YYYY-MM-DD" or null),
//   date (the calibrations' day), passed, technicians [names],
//   calibration_interval_days, next_calibration_due ("YYYY-MM-DD"),
//   channels: [{channel, substance, range, unit, sensor_type, sensor_serial, passed,
//               points: [{point, value (the reference sent), as_found, as_left (the sensor's
//                         concentration before and after, or null), result ("ok" or "failed"),
//                         failure, time, technician}]}]
Json CertificateJson(const Certificate& certificate);

}  // namespace kavrim::cli
