// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/sensorproto/SensorParameters.h"

namespace kavrim {

// One read of a parameter: "@RR<code>", answered with `values` values (TH, RH and R0 have a one-
// and a two-value form), and with the error answer accepted where the caller asks for it.
struct SensorRead {
    SensorParameter parameter;
    std::uint8_t values = 1;
    bool withError = false;

    friend bool operator==(const SensorRead&, const SensorRead&) = default;
};

// One write or calibration of a parameter ("@WC<code>" or "@CS<code>" by the parameter's write
// verb): `valuesSent` values after the access code, `valuesAnswered` values in the answer.
struct SensorWrite {
    SensorParameter parameter;
    std::uint8_t valuesSent = 1;
    std::uint8_t valuesAnswered = 1;
    // False where the answer is not kept (the internal-log start).
    bool storesAnswer = true;

    friend bool operator==(const SensorWrite&, const SensorWrite&) = default;
};

// What a sensor answered to one read or write, once the command succeeded.
struct SensorReply {
    // An error answer: values[0] holds the fault flags.
    bool error = false;
    std::vector<std::string> values;
};

}  // namespace kavrim
