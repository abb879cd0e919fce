// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SensorText.h"

#include <ostream>

#include "core/base/Cp1251.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/sensorproto/SensorFaults.h"
#include "core/sensorproto/SensorStateFields.h"
#include "core/sensorproto/SensorStateStore.h"
#include "core/sensors/ConcentrationFormat.h"
#include "core/sensors/SensorType.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"

namespace kavrim::cli {
namespace {

using Json = nlohmann::ordered_json;
namespace fields = layout::channel_record;

// Turns sensor state and channel records into JSON and text lines. The print functions walk the
// objects that the JSON functions build, so both forms show the same fields. OutcomeOfRead and
// OutcomeOfWrite pick the answer of one command out of the whole state, and PrintNamedOutcome
// writes such an answer as lines.
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        joined += (i > 0 ? "," : "") + texts[i];
    }
    return joined;
}

std::vector<std::string> Utf8Texts(std::span<const std::string> texts) {
    std::vector<std::string> converted;
    for (const std::string& text : texts) {
        converted.push_back(Cp1251ToUtf8(text));
    }
    return converted;
}

// The texts of a field that a command filled, in the order of its answer.
std::vector<std::string> TextsAt(std::span<const std::string> texts,
                                 std::span<const std::size_t> slots, std::size_t count) {
    std::vector<std::string> taken;
    // Each slot says where in the field a value of the answer is kept. Slots 2 and 0 over the
    // texts "a", "b", "c" give "c", "a". A slot past the end gives an empty text, so the values
    // after it keep their positions.
    for (std::size_t i = 0; i < count && i < slots.size(); ++i) {
        taken.push_back(slots[i] < texts.size() ? Cp1251ToUtf8(texts[slots[i]]) : "");
    }
    return taken;
}

// A limit goes out as formatted text, not as a JSON number, and as null when the field holds no
// value.
Json Limit(const ChannelRecord& record, const layout::ImageField& field) {
    const std::optional<float> value = layout::LoadFloatField(record, field);
    return value ? Json(FormatConcentration(*value)) : Json(nullptr);
}

}  // namespace

void PrintSensorFields(std::ostream& out, const SensorState& sensor) {
    const Json fields = SensorFieldsJson(sensor);
    // SensorFieldsJson stores either a string or an array of strings, so these two conversions
    // cover each value.
    for (const auto& [name, value] : fields.items()) {
        out << name << ": "
            << (value.is_array() ? Joined(value.get<std::vector<std::string>>())
                                 : value.get<std::string>())
            << '\n';
    }
}

// Leaves out fields that are not valid instead of showing them as null. RunSensorRead depends on
// this: it takes an empty object as no answer.
Json SensorFieldsJson(const SensorState& sensor) {
    Json json = Json::object();
    for (const SensorFieldInfo& info : SensorStateFields()) {
        const SensorFieldView field = FieldAt(sensor, info.number);
        if (!field.Valid()) {
            continue;
        }
        const std::vector<std::string> texts = Utf8Texts(field.texts);
        // A single text becomes a plain string, any other number an array: "5", but ["5", "6"].
        json[std::string(info.name)] = texts.size() == 1 ? Json(texts.front()) : Json(texts);
    }
    return json;
}

void PrintChannelRecord(std::ostream& out, const ChannelRecord& record) {
    const Json json = ChannelRecordJson(record);
    // Strings are taken out with get() because dump() would print them in quotes. Numbers and
    // booleans go through dump(), which gives lines such as "channel_record.enabled: true".
    for (const auto& [key, value] : json.items()) {
        out << "channel_record." << key << ": "
            << (value.is_null()     ? std::string("-")
                : value.is_string() ? value.get<std::string>()
                                    : value.dump())
            << '\n';
    }
}

Json ChannelRecordJson(const ChannelRecord& record) {
    const auto byte = [&](const layout::ImageField& field) {
        return static_cast<int>(layout::LoadField(record, field));
    };
    Json json = Json::object();
    json["substance"] = std::string(SubstanceFormula(byte(fields::kSubstance)));
    json["unit"] = std::string(UnitDisplayText(byte(fields::kUnit)));
    json["display_unit"] = std::string(UnitDisplayText(byte(fields::kDisplayUnit)));
    json["sensor_type"] = byte(fields::kSensorType);
    // Both switches count as on for every value except 0.
    json["enabled"] = byte(fields::kPollingEnabled) != 0;
    json["autocalibration"] = byte(fields::kAutoCalibration) != 0;
    json["lower_limit"] = Limit(record, fields::kLowerLimit);
    json["upper_limit"] = Limit(record, fields::kUpperLimit);
    json["upper_threshold_1"] = Limit(record, fields::kUpperThreshold1);
    json["upper_threshold_2"] = Limit(record, fields::kUpperThreshold2);
    json["lower_threshold_1"] = Limit(record, fields::kLowerThreshold1);
    json["lower_threshold_2"] = Limit(record, fields::kLowerThreshold2);
    return json;
}

ReadOutcome OutcomeOfRead(const SensorState& sensor, const SensorRead& read) {
    // The fault field is looked at first, so a valid fault wins even when the value field is valid
    // too. Exists() comes first for parameters that have no fault field.
    const SensorFieldView fault = FaultFieldOf(sensor, read.parameter);
    if (fault.Exists() && fault.Valid()) {
        return {true, true, Utf8Texts(fault.texts)};
    }
    const SensorFieldView value = ValueFieldOf(sensor, read.parameter);
    if (!value.Valid()) {
        return {};
    }
    // read.values limits the answer to what this read asks for, even if the field holds more
    // texts.
    return {true, false, TextsAt(value.texts, ReadTextSlots(read), read.values)};
}

// Has no fault branch: the outcome is either valid with the answered values or not valid at all.
ReadOutcome OutcomeOfWrite(const SensorState& sensor, const SensorWrite& write) {
    const SensorFieldView value = ValueFieldOf(sensor, write.parameter);
    if (!value.Valid()) {
        return {};
    }
    return {true, false, TextsAt(value.texts, WriteTextSlots(write), write.valuesAnswered)};
}

void PrintOutcome(std::ostream& out, const ReadOutcome& outcome) {
    PrintNamedOutcome(out, "", outcome);
}

void PrintNamedOutcome(std::ostream& out, std::string_view name, const ReadOutcome& outcome) {
    const std::string prefix = name.empty() ? "" : std::string(name) + ": ";
    // Without a name the messages start at the margin; under a name such as "TH: " they are
    // indented by two spaces.
    const std::string indent = name.empty() ? "" : "  ";
    if (!outcome.valid) {
        out << prefix << "-\n";
        return;
    }
    if (!outcome.fault) {
        out << prefix << Joined(outcome.texts) << '\n';
        return;
    }
    const std::string flags = outcome.texts.empty() ? "" : outcome.texts.front();
    out << prefix << "fault " << flags << '\n';
    for (const std::string_view message : FaultMessages(ParseFaultFlags(flags))) {
        out << indent << message << '\n';
    }
}

}  // namespace kavrim::cli
