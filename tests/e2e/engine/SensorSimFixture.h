// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "core/sensorproto/SensorParameters.h"
#include "e2e/engine/EngineSimFixture.h"

namespace kavrim::e2e {

// The engine with the stand-in detector's sensor modules: the modules check the passwords the
// engine sends, and the pass-through is on as the sensor pages switch it.
class SensorSimFixture : public EngineSimFixture {
  protected:
    static constexpr const char* kCalibrationPassword = "cal-pw";
    static constexpr const char* kManufacturerPassword = "maker-pw";

    // Starts the detector with the modules' passwords and `state` merged over them; the engine
    // gets the same passwords and switches the pass-through on.
    void StartSensors(Link link, const Json& state = Json::object());

    // The text requests the detector got from trace entry `from` on, as traced (access codes
    // "***").
    std::vector<std::string> TextRequests(std::size_t from = 0) const;
    std::size_t TraceSize() const { return Trace().size(); }
    // What the module of `channel` keeps for `parameter`.
    std::string ModuleSetting(int channel, SensorParameter parameter);
};

class SensorOverLinks : public SensorSimFixture, public ::testing::WithParamInterface<Link> {};

}  // namespace kavrim::e2e
