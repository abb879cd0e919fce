// SPDX-License-Identifier: GPL-3.0-or-later
// The state file's "module" of a channel: the sensor module behind the pass-through.
#include "core/sensorproto/SensorFaults.h"
#include "core/sensorproto/SensorParameters.h"
#include "sim/StateJson.h"

namespace kavrim::sim::state {
namespace {

// Reads a channel's "module" object into a ModuleSetup. ReadModule walks the keys and hands each
// one to ReadModuleKey, which picks the reader by name. The "values" and "faults" objects share
// ForEachParameter, which resolves each parameter code and leaves the checking and storing to a
// callback. The first problem stops the walk and gains its code and key on the way up; what was
// read before it stays in the setup.
constexpr std::size_t kMaxTypeLength = 16;
constexpr std::size_t kMaxValueLength = 64;
constexpr std::size_t kMaxLogLineLength = 120;

// The values a module measures come from its model, not from the state file.
bool IsMeasured(SensorParameter parameter) {
    // This relies on the order of the enumeration: whatever stands at or before DW counts as
    // measured. A settable parameter added before DW would be refused in "values".
    return parameter <= SensorParameter::DW || parameter == SensorParameter::KS;
}

// Calls `read` for every entry of an object keyed by parameter codes, comments skipped.
template <typename Read>
Problem ForEachParameter(const Json& value, const char* expected, Read read) {
    // `expected` only completes this message; it does not restrict which codes are accepted.
    if (!value.is_object()) {
        return "must be an object of " + std::string(expected);
    }
    for (const auto& [code, item] : value.items()) {
        if (IsComment(code)) {
            continue;
        }
        const std::optional<SensorParameter> parameter = FindSensorParameter(code);
        if (!parameter) {
            return "'" + code + "' is no parameter code";
        }
        // The callback's problem is passed on unchanged, so the callback itself must name the code
        // in it.
        if (Problem problem = read(code, *parameter, item)) {
            return problem;
        }
    }
    return std::nullopt;
}

// Settings are kept as text. A JSON number is stored as the library prints it, so 25 becomes "25";
// anything else must be a text, so true or null is a problem.
Problem ReadValues(const Json& value, ModuleSetup& module) {
    return ForEachParameter(
        value, "parameter codes",
        [&](const std::string& code, SensorParameter parameter, const Json& item) -> Problem {
            if (IsMeasured(parameter)) {
                return "'" + code + "' is measured, not set";
            }
            std::string text;
            if (item.is_number()) {
                text = item.dump();
            } else if (Problem problem = TextOf(item, kMaxValueLength, text)) {
                return code + ": " + *problem;
            }
            module.values[parameter] = text;
            return std::nullopt;
        });
}

// Flags as a number, or as binary digits with bit 0 last.
Problem FaultFlagsOf(const Json& item, std::uint32_t& flags) {
    // Texts must be caught before IntegerIn, which would read "101" as one hundred and one. Here
    // the text "101" means bits 2 and 0, which is 5, while the number 101 stays 101.
    if (item.is_string()) {
        const std::string digits = item.get<std::string>();
        if (digits.empty() || digits.size() > kSensorFaultBits ||
            digits.find_first_not_of("01") != std::string::npos) {
            return std::string("must be 1..32 binary digits or a number");
        }
        flags = ParseFaultFlags(digits);
        return std::nullopt;
    }
    std::int64_t number = 0;
    // The upper bound is the largest 32-bit value, so the cast below loses nothing.
    if (Problem problem = IntegerIn(item, 0, 0xFFFFFFFF, number)) {
        return problem;
    }
    flags = static_cast<std::uint32_t>(number);
    return std::nullopt;
}

Problem ReadFaults(const Json& value, ModuleSetup& module) {
    return ForEachParameter(
        value, "measured codes",
        [&](const std::string& code, SensorParameter parameter, const Json& item) -> Problem {
            // The parameter table decides which codes take faults; the list in the message is
            // fixed text and has to be kept in step with it.
            if (!InfoOf(parameter).errorAnswer) {
                return "'" + code + "' has no error answer (DT, ST, TH, RP, RH, SH, DW have)";
            }
            std::uint32_t flags = 0;
            if (Problem problem = FaultFlagsOf(item, flags)) {
                return code + ": " + *problem;
            }
            module.faults[parameter] = flags;
            return std::nullopt;
        });
}

Problem ReadLogLines(const Json& value, ModuleSetup& module) {
    if (!value.is_array()) {
        return std::string("must be a list of texts");
    }
    // Lines are gathered apart and stored at the end, so a bad line leaves the module's earlier
    // log untouched.
    std::vector<std::string> lines;
    for (const Json& item : value) {
        std::string line;
        if (Problem problem = TextOf(item, kMaxLogLineLength, line)) {
            return problem;
        }
        // One list entry stands for one log line, so a CR or LF inside it would break that count.
        if (line.find_first_of("\r\n") != std::string::npos) {
            return std::string("lines must not hold line ends");
        }
        lines.push_back(line);
    }
    module.intlogLines = lines;
    return std::nullopt;
}

// Reads into a plain string first, so `out` gets a value only on success. An empty text still sets
// it, which differs from leaving the key out.
Problem ReadOptionalText(const Json& value, std::size_t maxLength,
                         std::optional<std::string>& out) {
    std::string text;
    if (Problem problem = TextOf(value, maxLength, text)) {
        return problem;
    }
    out = text;
    return std::nullopt;
}

Problem ReadModuleKey(const std::string& key, const Json& value, ModuleSetup& module) {
    std::int64_t number = 0;
    if (key == "present") {
        return BooleanOf(value, module.present);
    }
    if (key == "type") {
        return ReadOptionalText(value, kMaxTypeLength, module.typeText);
    }
    // The serial shares the type's limit of 16.
    if (key == "serial") {
        return ReadOptionalText(value, kMaxTypeLength, module.serial);
    }
    if (key == "values") {
        return ReadValues(value, module);
    }
    if (key == "faults") {
        return ReadFaults(value, module);
    }
    if (key == "intlog_records") {
        // When the check fails, `number` is still 0 and the field becomes 0, but the problem is
        // returned as well and the setup is then not to be used. The delay below works the same
        // way.
        Problem problem = IntegerIn(value, 0, kMaxIntlogRecords, number);
        module.intlogRecords = static_cast<std::uint32_t>(number);
        return problem;
    }
    if (key == "intlog_lines") {
        return ReadLogLines(value, module);
    }
    if (key == "garbage") {
        return BooleanOf(value, module.garbage);
    }
    if (key == "answer_delay_ms") {
        Problem problem = IntegerIn(value, 0, kMaxAnswerDelayMs, number);
        module.answerDelayMs = static_cast<std::uint32_t>(number);
        return problem;
    }
    return "unknown key '" + key + "'";
}

}  // namespace

Problem ReadModule(const Json& value, ModuleSetup& module) {
    if (!value.is_object()) {
        return std::string("must be an object");
    }
    for (const auto& [key, item] : value.items()) {
        if (IsComment(key)) {
            continue;
        }
        if (Problem problem = ReadModuleKey(key, item, module)) {
            // The message for an unknown key already names it; others get the key in front, as in
            // "faults: DW: must be a whole number 0..4294967295". The test looks at the wording,
            // so changing the text in ReadModuleKey means changing it here too.
            return problem->starts_with("unknown key") ? *problem : key + ": " + *problem;
        }
    }
    return std::nullopt;
}

}  // namespace kavrim::sim::state
