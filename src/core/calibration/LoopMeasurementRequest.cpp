// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/LoopMeasurementRequest.h"

namespace kavrim {

// Ors the read switches together; a read switch added to the struct must join this list, or a
// non-cyclic request with it alone counts as empty.
bool LoopMeasurementRequest::AsksForMeasurement() const {
    return concentration || converterValue || ambientTemperature || heaterTemperature ||
           sensorResistance || voltages || heaterResistance || pwmWidth || ambientHumidity ||
           heaterTemperatures || heaterResistances || heaterPowers || moduleData;
}

}  // namespace kavrim
