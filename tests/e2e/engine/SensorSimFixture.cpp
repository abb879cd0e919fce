// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/engine/SensorSimFixture.h"

namespace kavrim::e2e {

// Starts detector and engine with matching passwords, then lets tests look at the detector's side:
// the text requests it received and the settings its modules keep. StartSensors comes first; a
// test then notes the trace size and passes it to TextRequests to see one operation alone.
void SensorSimFixture::StartSensors(Link link, const Json& state) {
    Json whole = {{"calibration_password", kCalibrationPassword},
                  {"manufacturer_password", kManufacturerPassword}};
    for (const auto& [key, value] : state.items()) {
        // Replaces a top-level key whole, without merging nested objects.
        whole[key] = value;
    }
    StartDetector(link, whole);
    engine.SetPasswords({kDevicePassword, kManufacturerPassword, kCalibrationPassword});
    ASSERT_TRUE(engine.StartSensorAccess());
}

std::vector<std::string> SensorSimFixture::TextRequests(std::size_t from) const {
    const std::vector<TracedRequest> trace = Trace();
    std::vector<std::string> texts;
    for (std::size_t i = from; i < trace.size(); ++i) {
        if (trace[i].kind == "text") {
            texts.push_back(trace[i].text);
        }
    }
    return texts;
}

std::string SensorSimFixture::ModuleSetting(int channel, SensorParameter parameter) {
    std::string setting;
    WithDetector([&](sim::SimDetector& detector) {
        // Channels count from 1 here, but from 0 in the engine's SetSensorChannel.
        setting = detector.Model().Modules().ModuleOf(channel)->Setting(parameter);
    });
    return setting;
}

}  // namespace kavrim::e2e
