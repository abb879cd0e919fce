// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LoopOptions.h"

#include "cli/CommandLine.h"
#include "core/calibration/LoopRequestBuilder.h"
#include "core/sensorproto/SensorWriteCodes.h"

namespace kavrim::cli {
namespace {

using R = LoopMeasurementRequest;

// Turns the arguments of the loop command into LoopOptions, then into the final measurement
// request. ParseLoopOptions works from the arguments alone; ApplySensorRules runs after it and
// needs the module's state, and NeedsSensorType tells the caller whether to read the type in
// between. Both steps set request flags through the member pointers of the LoopValues table, and
// options.values points into that table. The limit here is one day, 86,400,000 ms, which fits the
// std::int32_t the periods are kept in.
constexpr std::uint32_t kMaxPeriodMs = 24 * 3600 * 1000;

// An absent option counts as success and leaves value untouched, so the default of the request
// stands.
bool Milliseconds(const CommandArgs& options, const std::string& name, std::int32_t& value,
                  std::string& error) {
    const std::optional<std::string> text = options.Value(name);
    if (!text) {
        return true;
    }
    const std::optional<std::uint32_t> ms = ParseNumber(*text, kMaxPeriodMs);
    if (!ms) {
        error = name + " takes milliseconds, not '" + *text + "'";
        return false;
    }
    value = static_cast<std::int32_t>(*ms);
    return true;
}

bool ParseValues(const std::string& list, LoopOptions& options, std::string& error) {
    std::size_t start = 0;
    // The bound includes list.size(), so an empty list or a trailing comma still yields an empty
    // name, which is refused. For "dt," the first name ends at 2, start becomes 3, the size of the
    // list, and the next name is empty; for "dt" start passes the size and the loop ends.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, comma - start);
        const LoopValue* found = nullptr;
        for (const LoopValue& value : LoopValues()) {
            found = name == value.name ? &value : found;
        }
        if (found == nullptr) {
            error = "--values: unknown value '" + name +
                    "' (dt,dv,dvc,st,th,rp,pv,rh,pw,sh,th2,rh2,dw,mrdf)";
            return false;
        }
        // The flag makes the request ask for the value; the pointer keeps the order in which the
        // names were given, which is the order a point is printed in. A name given twice is kept
        // twice.
        options.request.*(found->field) = true;
        options.values.push_back(found);
        start = comma + 1;
    }
    return true;
}

bool ParseCalibration(const std::string& text, LoopOptions& options, std::string& error) {
    const std::size_t equals = text.find('=');
    const std::string point = text.substr(0, equals);
    // Without '=' the point above is the whole text, so npos is tested first; the second test
    // refuses "C1=", which has no value.
    if (equals == std::string::npos || equals + 1 == text.size() ||
        (point != "C1" && point != "C2")) {
        error = "--calibrate takes C1=VALUE or C2=VALUE, not '" + text + "'";
        return false;
    }
    SensorWriteRequest calibration;
    calibration.code = point == "C1" ? kCalibratePoint1Code : kCalibratePoint2Code;
    calibration.values[0] = text.substr(equals + 1);
    options.calibration = calibration;
    return true;
}

// "an Elchem sensor module", "a sensor module of unknown type".
std::string SensorModule(const SensorState& state) {
    const std::string_view text = SensorTypeText(state.Type());
    if (!state.sensorType.valid || text.empty()) {
        return "a sensor module of unknown type";
    }
    // The text is not empty here, which front() relies on.
    const bool vowel = std::string_view("AEIOU").find(text.front()) != std::string_view::npos;
    return std::string(vowel ? "an " : "a ") + std::string(text) + " sensor module";
}

}  // namespace

// Each entry ties a name of --values to its request flag and to the slots that are read from a
// point for printing: "pv" gives three numbers, from slots 5 to 7. An empty slot list, as for
// "dvc", asks for the reading but prints nothing. The table is static because LoopOptions keeps
// pointers to its entries for the whole run.
const std::vector<LoopValue>& LoopValues() {
    static const std::vector<LoopValue> values = {
        {"dt", &R::concentration, {0}},
        {"dv", &R::converterValue, {1}},
        {"dvc", &R::converterValueCyclic, {}},
        {"st", &R::ambientTemperature, {2}},
        {"th", &R::heaterTemperature, {3}},
        {"rp", &R::sensorResistance, {4}},
        {"pv", &R::voltages, {5, 6, 7}},
        {"rh", &R::heaterResistance, {8}},
        {"pw", &R::pwmWidth, {9}},
        {"sh", &R::ambientHumidity, {10}},
        {"th2", &R::heaterTemperatures, {11, 12}},
        {"rh2", &R::heaterResistances, {13, 14}},
        {"dw", &R::heaterPowers, {15, 16, 17}},
        {"mrdf", &R::moduleData, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
    };
    return values;
}

bool ParseLoopOptions(const CommandArgs& parsed, LoopOptions& options, std::string& error) {
    const std::vector<std::string>& positional = parsed.Positional();
    // At least one positional argument must be present, since front() needs an element. The limit
    // of 7 leaves 0 to be refused by the test below.
    const std::optional<std::uint32_t> channel = ParseNumber(positional.front(), 7);
    if (!channel || *channel < 1) {
        error = "CHANNEL is 1..7, not '" + positional.front() + "'";
        return false;
    }
    // Kept from 0, so channel 1 on the command line is 0 here; channelText keeps what was typed
    // for the messages.
    options.channel = static_cast<std::int32_t>(*channel) - 1;
    options.channelText = positional.front();
    options.request.cyclic = parsed.Has("--cyclic");
    if (!options.request.cyclic && (parsed.Has("--cycle") || parsed.Has("--heat"))) {
        error = "--cycle and --heat go with --cyclic";
        return false;
    }
    // The chain stops at the first failure, so error holds the message of that option. Without
    // --values only "dt" is asked for.
    if (!ParseValues(parsed.Value("--values").value_or("dt"), options, error) ||
        !Milliseconds(parsed, "--period", options.request.pollingPeriodMs, error) ||
        !Milliseconds(parsed, "--cycle", options.request.cyclePeriodMs, error) ||
        !Milliseconds(parsed, "--heat", options.request.heatingTimeMs, error)) {
        return false;
    }
    if (!options.request.AsksForMeasurement()) {
        error = "--values names nothing the loop keeps";
        return false;
    }
    if (const auto count = parsed.Value("--count")) {
        const std::optional<std::uint32_t> n = ParseNumber(*count, 1'000'000'000);
        if (!n || *n == 0) {
            error = "--count takes a number above 0";
            return false;
        }
        options.count = *n;
    }
    if (const auto csv = parsed.Value("--csv")) {
        options.request.writeToFile = true;
        options.request.filePath = *csv;
    }
    if (const auto calibrate = parsed.Value("--calibrate")) {
        if (!options.request.cyclic) {
            error =
                "--calibrate goes with --cyclic: the calibration is made at the measuring "
                "moment of a heating cycle";
            return false;
        }
        if (!ParseCalibration(*calibrate, options, error)) {
            return false;
        }
    }
    return true;
}

// Only the cyclic mode depends on the type, through the heater test in ApplySensorRules. In the
// other mode the caller reads nothing and passes a default SensorState.
bool NeedsSensorType(const LoopOptions& options) {
    return options.request.cyclic;
}

bool ApplySensorRules(const SensorState& state, LoopOptions& options, std::string& error) {
    const LoopMeasurementRequest& asked = options.request;
    if (asked.cyclic && !CapabilitiesOf(state).heated) {
        error =
            "--cyclic heats the sensor each cycle, and " + SensorModule(state) + " has no heater";
        return false;
    }
    // asked refers to options.request itself, so the choices are copied out of it before it is
    // replaced at the end.
    LoopChoices choices;
    choices.cyclic = asked.cyclic;
    choices.cyclePeriodMs = asked.cyclePeriodMs;
    choices.heatingTimeMs = asked.heatingTimeMs;
    choices.pollingPeriodMs = asked.pollingPeriodMs;
    choices.concentration = asked.concentration;
    if (asked.writeToFile) {
        choices.loopFile = asked.filePath;
    }
    LoopMeasurementRequest request = BuildLoopRequest(state, choices);
    // The values named: kavrim-cli reads any of them of any module, the converter read of the
    // cyclic mode on its own and the module's values too, where the page offers each type only
    // its own family's.
    for (const LoopValue* value : options.values) {
        // Of the value flags only concentration went into the choices, so the new request would
        // lack the others that ParseValues had set; they are set again here from the kept
        // pointers.
        request.*(value->field) = true;
    }
    options.request = request;
    return true;
}

}  // namespace kavrim::cli
