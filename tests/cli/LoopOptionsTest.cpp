// SPDX-License-Identifier: GPL-3.0-or-later
// "loop" builds its request as the calibration page does for the module's type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandArgs.h"
#include "cli/CommandTable.h"
#include "cli/LoopOptions.h"
#include "core/calibration/MoreloopFamilies.h"

namespace kavrim::cli {
namespace {

// Takes the arguments after the command's name and runs them through the command table, the
// argument parser and the loop parser. The sensor rules are not applied yet, so a test can look at
// the options before and after ApplySensorRules.
LoopOptions Parsed(std::vector<std::string> args) {
    args.insert(args.begin(), "loop");
    std::size_t argsBegin = 0;
    const Command* command = FindCommand(args, argsBegin);
    EXPECT_NE(command, nullptr);
    CommandArgs parsed;
    std::string error;
    // argsBegin is where FindCommand says the command's own arguments start; the words before it
    // must not reach Parse.
    EXPECT_TRUE(parsed.Parse(*command, {args.begin() + argsBegin, args.end()}, error)) << error;
    LoopOptions options;
    EXPECT_TRUE(ParseLoopOptions(parsed, options, error)) << error;
    return options;
}

// A default SensorState stands for a type that is not known; this one marks the type as read.
SensorState OfType(const char* text) {
    SensorState state;
    state.sensorType.valid = true;
    state.sensorType.text = text;
    return state;
}

// The page's extras go by the same names, switches and point values in --values.
TEST(LoopOptions, TheExtrasOfThePageAreLoopValues) {
    for (int family = 0; family < kMoreloopFamilyCount; ++family) {
        for (const MoreloopRow& row : MoreloopSpec(static_cast<MoreloopFamily>(family)).rows) {
            SCOPED_TRACE(row.name);
            const LoopValue* value = nullptr;
            // The search has no early exit: a later entry of the same name would win, and a name
            // that is not found leaves the null that the assertion below stops on.
            for (const LoopValue& each : LoopValues()) {
                value = std::string(each.name) == row.name ? &each : value;
            }
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->field, row.field);
            // Equal sizes are asserted first, since the loop indexes row.series by the positions
            // of value->slots.
            ASSERT_EQ(value->slots.size(), static_cast<std::size_t>(row.statics));
            for (std::size_t i = 0; i < value->slots.size(); ++i) {
                EXPECT_EQ(value->slots[i], static_cast<std::size_t>(row.series[i]));
            }
        }
    }
}

TEST(LoopOptions, TheSensorTypeDecides) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* type;
        const char* error;  // empty: accepted
    };
    // A type is given in just those rows that use --cyclic, which is why the loop below can expect
    // NeedsSensorType from the type column alone. Prototype-7 shows that an unknown type is not
    // refused heating; PID is refused.
    const Case cases[] = {
        {"NoHeater",
         {"1", "--cyclic"},
         "PID",
         "--cyclic heats the sensor each cycle, and a PID "
         "sensor module has no heater"},
        {"UnknownTypeHeats", {"1", "--cyclic"}, "Prototype-7", ""},
        {"OwnFamily", {"1", "--values", "dt,th2,dw", "--cyclic"}, "TcatPWR", ""},
        {"AnyValueOfAnyModule", {"1", "--values", "dt,th,dv,mrdf"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ApplySensorRules changes the options it is given, so each case parses its own.
        LoopOptions options = Parsed(c.args);
        std::string error;
        const SensorState state = *c.type != '\0' ? OfType(c.type) : SensorState();
        EXPECT_EQ(NeedsSensorType(options), *c.type != '\0');
        EXPECT_EQ(ApplySensorRules(state, options, error), *c.error == '\0');
        EXPECT_EQ(error, c.error);
    }
}

TEST(LoopOptions, TheRequestIsThePagesWithTheCliValuesAdded) {
    // dt, th2, dw and mrdf are named here, but not dvc: the converter value checked at the end is
    // added by the rules for this type.
    LoopOptions tcat = Parsed({"2", "--values", "dt,th2,dw,mrdf", "--cyclic", "--heat", "300"});
    std::string error;
    ASSERT_TRUE(ApplySensorRules(OfType("TcatPWR"), tcat, error)) << error;
    EXPECT_TRUE(tcat.request.cyclic);
    EXPECT_EQ(tcat.request.heatingTimeMs, 300);
    EXPECT_TRUE(tcat.request.concentration);
    EXPECT_TRUE(tcat.request.heaterTemperatures);
    EXPECT_TRUE(tcat.request.heaterPowers);
    EXPECT_FALSE(tcat.request.heaterResistances);
    EXPECT_TRUE(tcat.request.moduleData);
    // The type's converter read of the cyclic mode, as the page adds it.
    EXPECT_TRUE(tcat.request.converterValueCyclic);

    // Semi gets no converter read from --cyclic alone, unlike TcatPWR above; the next request
    // names dvc and does get it. The flag therefore depends on the type and on the asked values
    // together.
    LoopOptions semi = Parsed({"1", "--cyclic"});
    ASSERT_TRUE(ApplySensorRules(OfType("Semi"), semi, error)) << error;
    EXPECT_FALSE(semi.request.converterValueCyclic);
    LoopOptions asked = Parsed({"1", "--values", "dt,dvc,rh2", "--cyclic"});
    ASSERT_TRUE(ApplySensorRules(OfType("Semi"), asked, error)) << error;
    EXPECT_TRUE(asked.request.converterValueCyclic);
    EXPECT_TRUE(asked.request.heaterResistances);  // not the Semi family's, but asked for
}

}  // namespace
}  // namespace kavrim::cli
