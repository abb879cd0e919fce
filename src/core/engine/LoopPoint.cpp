// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/LoopPoint.h"

#include <array>

#include "core/base/NumberText.h"
#include "core/sensorproto/SensorStateFields.h"

namespace kavrim {
namespace {

using P = SensorParameter;
using R = LoopMeasurementRequest;

// Point value `slot` is text `text` of the field that `parameter`'s answer fills.
struct PointSource {
    // Rows may share a flag: `voltages` alone fills slots 5, 6 and 7 from texts 0, 1 and 2 of the
    // PV field.
    bool R::*asked;
    std::size_t slot;
    SensorParameter parameter;
    std::size_t text;
};

// The size must equal the number of rows: a spare element would hold a null member pointer, which
// the loop below would dereference. TH text 0 goes to slot 3 for `heaterTemperature` and to slot
// 11 for `heaterTemperatures`, so a request with both flags set gets the same number in both
// slots.
constexpr std::array<PointSource, 18> kSources = {{
    {&R::concentration, 0, P::DT, 0},
    {&R::converterValue, 1, P::DV, 0},
    {&R::ambientTemperature, 2, P::ST, 0},
    {&R::heaterTemperature, 3, P::TH, 0},
    {&R::sensorResistance, 4, P::RP, 0},
    {&R::voltages, 5, P::PV, 0},
    {&R::voltages, 6, P::PV, 1},
    {&R::voltages, 7, P::PV, 2},
    {&R::heaterResistance, 8, P::RH, 0},
    {&R::pwmWidth, 9, P::PW, 0},
    {&R::ambientHumidity, 10, P::SH, 0},
    {&R::heaterTemperatures, 11, P::TH, 0},
    {&R::heaterTemperatures, 12, P::TH, 1},
    {&R::heaterResistances, 13, P::RH, 0},
    {&R::heaterResistances, 14, P::RH, 1},
    {&R::heaterPowers, 15, P::DW, 0},
    {&R::heaterPowers, 16, P::DW, 1},
    {&R::heaterPowers, 17, P::DW, 2},
}};

}  // namespace

SensorCalibrationLoopMeasurementsPoint BuildLoopPoint(const LoopMeasurementRequest& request,
                                                      const SensorState& sensor,
                                                      const ModuleData& moduleData) {
    SensorCalibrationLoopMeasurementsPoint point;
    for (const PointSource& source : kSources) {
        if (!(request.*source.asked)) {
            continue;
        }
        const SensorFieldView field = ValueFieldOf(sensor, source.parameter);
        // A valid field may still hold fewer texts than the table expects. With two PV texts,
        // slots 5 and 6 are filled and slot 7 is left unset; the check also keeps the index inside
        // `texts`.
        if (field.Valid() && source.text < field.texts.size()) {
            point.SetFloat(source.slot, LeadingFloat(field.texts[source.text]));
        }
    }
    if (request.moduleData) {
        // Module value i goes to the slot that BuildMeasurementPoint uses for detector channel i.
        for (std::size_t i = 0; i < kModuleDataChannels; ++i) {
            if (!moduleData.values[i].empty()) {
                point.SetFloat(kPointChannelBegin + i, LeadingFloat(moduleData.values[i]));
            }
        }
    }
    return point;
}

}  // namespace kavrim
