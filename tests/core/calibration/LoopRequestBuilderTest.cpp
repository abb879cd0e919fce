// SPDX-License-Identifier: GPL-3.0-or-later
// What the calibration loop may do with a sensor, decided from its type: the traits beside the
// type catalogue and the request and graph series built from the user's choices.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "../CaseName.h"
#include "core/calibration/LoopRequestBuilder.h"
#include "core/calibration/MoreloopFamilies.h"
#include "core/sensors/SensorTypeTraits.h"

namespace kavrim {
namespace {

using test::PrintTo;
using F = MoreloopFamily;

SensorState StateOfType(const char* typeText) {
    SensorState state;
    state.sensorType.valid = true;
    state.sensorType.text = typeText;
    return state;
}

// Every choice on: what survives is what the type allows.
LoopChoices EverythingChosen(F family) {
    LoopChoices choices;
    choices.cyclic = true;
    choices.concentration = true;
    choices.extrasFamily = family;
    choices.extras = MoreloopChoice::Initial(family);
    choices.extras.values.assign(choices.extras.values.size(), true);
    return choices;
}

struct TypeCase {
    const char* name;  // the type text the module reports
    bool heated;
    std::optional<F> extras;
    bool cyclicConverter;  // the converter read of the cyclic mode
    int settingsPanel;
    int calibrationPanel;
};

class SensorTypeRules : public ::testing::TestWithParam<TypeCase> {};

TEST_P(SensorTypeRules, DecideTheLoopRequest) {
    const TypeCase& c = GetParam();
    const SensorTypeTraits& traits = TraitsOf(SensorTypeFromText(c.name));
    EXPECT_EQ(traits.heated, c.heated);
    EXPECT_EQ(traits.extras, c.extras);
    EXPECT_EQ(traits.cyclicConverterRead, c.cyclicConverter);
    EXPECT_EQ(traits.settingsPanel, c.settingsPanel);
    EXPECT_EQ(traits.calibrationPanel, c.calibrationPanel);

    const SensorState state = StateOfType(c.name);
    F family{};
    EXPECT_EQ(MoreloopFamilyOf(state.Type(), family), c.extras.has_value());
    const LoopChoices choices = EverythingChosen(c.extras.value_or(F::kElchem));
    const LoopMeasurementRequest request = BuildLoopRequest(state, choices);
    EXPECT_EQ(request.cyclic, c.heated);
    EXPECT_EQ(request.converterValueCyclic, c.heated && c.cyclicConverter);
    EXPECT_TRUE(request.concentration);
    // The extras only for the types that have them.
    EXPECT_EQ(request.converterValue, c.extras == F::kElchem || c.extras == F::kTCatBrdg);
    EXPECT_EQ(request.heaterPowers, c.extras == F::kTCatpwr);
    EXPECT_EQ(request.pwmWidth, c.extras == F::kSemi);
}

INSTANTIATE_TEST_SUITE_P(EveryType, SensorTypeRules,
                         ::testing::Values(TypeCase{"OptoDyn", false, std::nullopt, false, 6, 0},
                                           TypeCase{"OptoMIP", false, std::nullopt, false, 6, 0},
                                           TypeCase{"Elchem", false, F::kElchem, true, 0, 0},
                                           TypeCase{"ElchLP", false, F::kElchem, true, 0, 0},
                                           TypeCase{"Oksik", false, F::kElchem, true, 1, 0},
                                           TypeCase{"SemiCycl", true, std::nullopt, false, 2, -1},
                                           TypeCase{"Semi", true, F::kSemi, false, 4, 1},
                                           TypeCase{"TcatBrdg", true, F::kTCatBrdg, true, 3, 0},
                                           TypeCase{"TcatPWR", true, F::kTCatpwr, true, 5, 2},
                                           TypeCase{"CondTerm", true, std::nullopt, true, 2, -1},
                                           TypeCase{"CondConv", true, std::nullopt, true, 2, -1},
                                           TypeCase{"PID", false, std::nullopt, true, 2, -1},
                                           TypeCase{"MIPEX", false, std::nullopt, false, 6, 0},
                                           TypeCase{"Unknown", true, std::nullopt, true, 2, -1}),
                         test::CaseName());

TEST(LoopRequestBuilder, WithoutAValidTypeNeitherHeatNorExtras) {
    SensorState state = StateOfType("TcatPWR");
    state.sensorType.valid = false;
    const LoopMeasurementRequest request = BuildLoopRequest(state, EverythingChosen(F::kTCatpwr));
    EXPECT_FALSE(request.cyclic);
    EXPECT_FALSE(request.converterValueCyclic);
    EXPECT_FALSE(request.heaterPowers);
    EXPECT_TRUE(request.concentration);
}

TEST(LoopRequestBuilder, CarriesThePeriodsTheHeatingAndTheFile) {
    LoopChoices choices;
    choices.cyclic = true;
    choices.cyclePeriodMs = 45000;
    choices.pollingPeriodMs = 2000;
    choices.heatingTimeMs = HeatingTimeMs(-120);
    choices.loopFile = "/tmp/looplog.csv";
    const LoopMeasurementRequest request = BuildLoopRequest(StateOfType("Semi"), choices);
    EXPECT_EQ(request.cyclePeriodMs, 45000);
    EXPECT_EQ(request.pollingPeriodMs, 2000);
    EXPECT_EQ(request.heatingTimeMs, 1880);
    EXPECT_TRUE(request.writeToFile);
    EXPECT_EQ(request.filePath, "/tmp/looplog.csv");
    EXPECT_FALSE(BuildLoopRequest(StateOfType("Semi"), LoopChoices{}).writeToFile);
}

TEST(LoopRequestBuilder, HeatingTimeOfTheAdjustment) {
    EXPECT_EQ(HeatingTimeMs(0), 2000);
    EXPECT_EQ(HeatingTimeMs(500), 2500);
    EXPECT_EQ(HeatingTimeMs(-500), 1500);
    EXPECT_EQ(HeatingTimeMs(-2000), 10);  // never zero
}

// At most four series: the concentration first, then the extras whose value and graph boxes are
// both checked, in table order.
TEST(LoopRequestBuilder, SeriesOfTheChosenValues) {
    LoopChoices choices;
    choices.concentration = true;
    choices.extrasFamily = F::kSemi;
    choices.extras = MoreloopChoice::Initial(F::kSemi);
    choices.extras.values = {true, false, true, true, true, false, false};
    choices.extras.graph[2] = {false, true, false};  // of the voltages only the heater's
    choices.extras.graph[3] = {true, false, false};
    choices.extras.graph[4] = {true, false, false};
    const SensorState semi = StateOfType("Semi");
    EXPECT_EQ(BuildLoopSeries(semi, choices, true), (GraphModel::SlotIds{0, 6, 8, 9}));
    EXPECT_EQ(BuildLoopSeries(semi, choices, false), (GraphModel::SlotIds{6, 8, 9, -1}));
    // A sensor without extras draws only the concentration.
    EXPECT_EQ(BuildLoopSeries(StateOfType("PID"), choices, true),
              (GraphModel::SlotIds{0, -1, -1, -1}));
}

// A value that two families show goes by one name in kavrim-cli's --values.
TEST(MoreloopFamilies, AValueHasOneNameInEveryFamily) {
    std::map<std::string, bool LoopMeasurementRequest::*> fields;
    for (int family = 0; family < kMoreloopFamilyCount; ++family) {
        for (const MoreloopRow& row : MoreloopSpec(static_cast<F>(family)).rows) {
            EXPECT_EQ(fields.emplace(row.name, row.field).first->second, row.field) << row.name;
        }
    }
    EXPECT_EQ(fields.size(), 11u);  // dv, st, th, rp, pv, rh, pw, sh, th2, rh2, dw
}

}  // namespace
}  // namespace kavrim
