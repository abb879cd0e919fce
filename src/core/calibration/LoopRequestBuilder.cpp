// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/LoopRequestBuilder.h"

namespace kavrim {
namespace {

// The family whose choice the request and the graph take: the chosen one, while the sensor has
// extras at all.
std::optional<MoreloopFamily> ExtrasThatCount(const SensorState& state,
                                              const LoopChoices& choices) {
    // Without a valid type the extras flag is false too, so a family that is still chosen then
    // changes neither the request nor the graph.
    if (!CapabilitiesOf(state).extras || !choices.extrasFamily) {
        return std::nullopt;
    }
    return choices.extrasFamily;
}

}  // namespace

SensorCapabilities CapabilitiesOf(const SensorState& state) {
    SensorCapabilities capabilities;
    // Returns the defaults before the type is looked up: concentration stays allowed while extras
    // and heater are off.
    if (!state.sensorType.valid) {
        return capabilities;
    }
    const SensorTypeTraits& traits = TraitsOf(state.Type());
    capabilities.extras = traits.extras.has_value();
    capabilities.heated = traits.heated;
    return capabilities;
}

std::int32_t HeatingTimeMs(int adjustmentMs) {
    // An adjustment of -500 gives 1500 ms and +500 gives 2500 ms; the 10 ms floor applies only
    // from -2000 down.
    const int heating = 2000 + adjustmentMs;
    return heating <= 0 ? 10 : heating;
}

LoopMeasurementRequest BuildLoopRequest(const SensorState& state, const LoopChoices& choices) {
    const SensorCapabilities capabilities = CapabilitiesOf(state);
    LoopMeasurementRequest request;
    request.cyclic = choices.cyclic && capabilities.heated;
    request.heatingTimeMs = choices.heatingTimeMs;
    request.concentration = choices.concentration && capabilities.concentration;
    // Uses the already masked request.cyclic, which is true only with a valid, heated type, so the
    // traits are not looked up for an unknown type.
    request.converterValueCyclic = request.cyclic && TraitsOf(state.Type()).cyclicConverterRead;
    if (const std::optional<MoreloopFamily> family = ExtrasThatCount(state, choices)) {
        AddMoreloopFields(*family, choices.extras, request);
    }
    request.pollingPeriodMs = choices.pollingPeriodMs;
    request.cyclePeriodMs = choices.cyclePeriodMs;
    // The switch and the path are set together; an empty path leaves both at their defaults.
    if (!choices.loopFile.empty()) {
        request.writeToFile = true;
        request.filePath = choices.loopFile;
    }
    return request;
}

GraphModel::SlotIds BuildLoopSeries(const SensorState& state, const LoopChoices& choices,
                                    bool concentrationOnGraph) {
    GraphModel::SlotIds ids{kNoGraphSeries, kNoGraphSeries, kNoGraphSeries, kNoGraphSeries};
    // Concentration takes slot 0 before the extras are added, which leaves them three slots;
    // otherwise they start at slot 0 themselves.
    if (choices.concentration && concentrationOnGraph) {
        ids[0] = 0;
    }
    if (const std::optional<MoreloopFamily> family = ExtrasThatCount(state, choices)) {
        AddMoreloopSeries(*family, choices.extras, ids);
    }
    return ids;
}

}  // namespace kavrim
