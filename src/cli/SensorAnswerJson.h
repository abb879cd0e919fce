// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/JsonOutput.h"
#include "cli/SensorText.h"

namespace kavrim::cli {

// What a sensor module answered to one parameter code, as --json of sensor get, set and
// calibrate prints it: {"channel": 2, "code": "DT", "values": [12.5]}, or for an error answer
// "values" null with "fault" (the flags) and "faults" (their messages).
Json SensorAnswerJson(int channel, const std::string& code, const ReadOutcome& outcome);

}  // namespace kavrim::cli
