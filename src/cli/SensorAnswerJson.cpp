// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SensorAnswerJson.h"

#include "core/base/Cp1251.h"
#include "core/sensorproto/SensorFaults.h"

namespace kavrim::cli {

// Turns the outcome of one parameter code into a JSON object, with either a list of values or null
// values plus the flags and messages of an error answer.
Json SensorAnswerJson(int channel, const std::string& code, const ReadOutcome& outcome) {
    Json json = {{json_key::kChannel, channel}, {json_key::kCode, code}};
    if (!outcome.fault) {
        Json values = Json::array();
        for (const std::string& text : outcome.texts) {
            values.push_back(TextValueJson(Cp1251ToUtf8(text)));
        }
        json[json_key::kValues] = values;
        return json;
    }
    // An error answer carries its flags as the first text; without one, an empty string is parsed
    // instead.
    const std::string flags = outcome.texts.empty() ? "" : outcome.texts.front();
    Json messages = Json::array();
    for (const std::string_view message : FaultMessages(ParseFaultFlags(flags))) {
        messages.push_back(message);
    }
    json[json_key::kValues] = nullptr;
    json["fault"] = flags;
    json[json_key::kFaults] = messages;
    return json;
}

}  // namespace kavrim::cli
