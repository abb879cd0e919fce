// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryCapture.h"

#include "core/base/IniFile.h"
#include "core/base/NumberText.h"
#include "core/device/DeviceProfileFromState.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileIo.h"
#include "core/settings/SecretProtection.h"

namespace kavrim {
namespace {

// A profile file's values whose passwords and keys are kept as the settings store keeps them.
class ProtectedProfileValues final : public KeyValueStore {
  public:
    // Holds ini by reference and secrets by pointer without owning them, so both must outlive this
    // object. plain_ works on the same ini, which puts plain and protected values into one text.
    ProtectedProfileValues(IniFile& ini, const SecretProtection* secrets)
        : plain_(ini), ini_(ini), secrets_(secrets) {}

    std::optional<std::int64_t> FindInteger(std::string_view section,
                                            std::string_view key) const override {
        return plain_.FindInteger(section, key);
    }
    std::optional<std::string> FindText(std::string_view section,
                                        std::string_view key) const override {
        return plain_.FindText(section, key);
    }
    // Secrets can be put in but not looked up: the answer is nullopt whatever PutSecret wrote.
    std::optional<std::string> FindSecret(std::string_view, std::string_view) const override {
        return std::nullopt;
    }
    void PutInteger(std::string_view section, std::string_view key, std::int64_t value) override {
        plain_.PutInteger(section, key, value);
    }
    void PutText(std::string_view section, std::string_view key, std::string_view value) override {
        plain_.PutText(section, key, value);
    }
    // Writes the protected form straight to ini_, past plain_. Without a protection object, or
    // when Protect gives nothing, the key is left out altogether instead of being written in plain
    // form.
    void PutSecret(std::string_view section, std::string_view key,
                   std::string_view value) override {
        const std::optional<std::string> protectedValue =
            secrets_ != nullptr ? secrets_->Protect(value) : std::nullopt;
        if (protectedValue) {
            ini_.Write(section, key, *protectedValue);
        }
    }

  private:
    ProfileFileValues plain_;
    IniFile& ini_;
    const SecretProtection* secrets_;
};

// Pairs the name a value is recorded under with a pointer to the SensorState member holding it, so
// one table serves whichever state is passed in.
struct PointField {
    const char* name;
    SensorValue SensorState::*value;
};

// The fields of each point: the one the module answers into first.
struct PointFields {
    const char* point;
    std::vector<PointField> fields;
};

// Built once, on first use. The order inside a row matters: PointAnswered tests the first field
// alone, while PointValues returns them all. The rows C1 and V1 share both members and differ just
// in which comes first. R0 has no row, as its values come from referenceResistances.
const std::vector<PointFields>& PointTable() {
    static const std::vector<PointFields> kTable = {
        {"C1", {{"C1", &SensorState::concentrationPoint1}, {"V1", &SensorState::signalPoint1}}},
        {"C2", {{"C2", &SensorState::concentrationPoint2}, {"V2", &SensorState::signalPoint2}}},
        {"V1", {{"V1", &SensorState::signalPoint1}, {"C1", &SensorState::concentrationPoint1}}},
        {"V2", {{"V2", &SensorState::signalPoint2}, {"C2", &SensorState::concentrationPoint2}}},
        {"S1", {{"S1", &SensorState::semiconductorPoint1}}},
        {"S2", {{"S2", &SensorState::semiconductorPoint2}}},
        {"BB", {{"BB", &SensorState::bridgeBalance}}},
    };
    return kTable;
}

// The write codes of the calibration points (SensorWriteCodes.cpp).
struct PointCode {
    std::int32_t code;
    const char* point;
};
// Codes 33 and 35 both lead to R0, which is handled as one point. Any other point named here needs
// a row in PointTable, or PointValues stays empty and PointAnswered false for it.
constexpr PointCode kPointCodes[] = {{1, "V1"},  {2, "V2"},  {3, "C1"},  {4, "C2"}, {19, "BB"},
                                     {31, "S1"}, {32, "S2"}, {33, "R0"}, {35, "R0"}};

// R0's texts in the order of the sensor state: R(t=20), R measured, R PLT(t=20), R PLT measured.
constexpr const char* kResistanceNames[] = {"R0", "R0_measured", "R0_PLT", "R0_PLT_measured"};

// Gives nullopt for a text that is no number, so that callers drop the value instead of recording
// a zero.
std::optional<double> Number(const std::string& text) {
    return ParseDouble(TrimSpace(text));
}

// The reference resistances that read as numbers, under their names.
std::vector<CalibrationValue> ResistanceValues(const SensorState& state) {
    std::vector<CalibrationValue> values;
    if (!state.referenceResistances.valid) {
        return values;
    }
    // The index also picks the name, so a text that does not parse shifts no other: if only the
    // second fails, the result holds R0, R0_PLT and R0_PLT_measured. There may be no more texts
    // than kResistanceNames has names.
    for (std::size_t i = 0; i < state.referenceResistances.texts.size(); ++i) {
        if (const auto number = Number(state.referenceResistances.texts[i])) {
            values.push_back({kResistanceNames[i], *number});
        }
    }
    return values;
}

// The fields of one calibration point that were answered and read as numbers.
void AppendFieldValues(const SensorState& state, const PointFields& entry,
                       std::vector<CalibrationValue>& values) {
    for (const PointField& field : entry.fields) {
        const SensorValue& value = state.*field.value;
        if (const auto number = value.valid ? Number(value.text) : std::nullopt) {
            values.push_back({field.name, *number});
        }
    }
}

}  // namespace

// Copies a field only when its own valid flag is set; the rest keep HistoryDetector's defaults.
// The recorder puts in a serial known from an earlier read afterwards.
HistoryDetector DetectorFromState(const DeviceState& state, HistoryTime now) {
    HistoryDetector detector;
    if (state.serialNumberValid) {
        detector.serial = state.serialNumber;
    }
    if (state.devEuiValid) {
        detector.devEui = state.devEui;
    }
    if (state.firmwareVersionValid) {
        detector.firmware = state.firmwareVersion;
    }
    if (state.moduleFirmwareVersionValid) {
        detector.moduleFirmware = state.moduleFirmwareVersion;
    }
    if (state.identifierValid) {
        detector.modbusAddress = state.identifier;
    }
    if (state.verificationDateValid) {
        detector.verificationDate = state.verificationDate;
    }
    detector.firstSeen = now;
    detector.lastSeen = now;
    return detector;
}

std::string SnapshotProfileText(const DeviceState& state, const SecretProtection* secrets) {
    ParameterProfile profile;
    profile.device = RawDeviceProfileFromState(state);
    IniFile ini("");
    // Keeps a reference to ini, so ini is declared first. What WriteParameterProfile puts here is
    // what ini.Text() returns.
    ProtectedProfileValues values(ini, secrets);
    WriteParameterProfile(values, profile);
    return ini.Text();
}

// Searches the table in order: 19 gives BB, 35 gives R0, and an unlisted code such as 5 gives
// nullopt, by which the recorder tells other writes from calibrations.
std::optional<std::string> CalibrationPointOf(std::int32_t writeCode) {
    for (const PointCode& entry : kPointCodes) {
        if (entry.code == writeCode) {
            return std::string(entry.point);
        }
    }
    return std::nullopt;
}

// A partly answered point gives what it has: C1 with only signalPoint1 valid gives just V1. An
// unknown point gives an empty list.
std::vector<CalibrationValue> PointValues(const SensorState& state, const std::string& point) {
    if (point == "R0") {
        return ResistanceValues(state);
    }
    std::vector<CalibrationValue> values;
    for (const PointFields& entry : PointTable()) {
        if (point == entry.point) {
            AppendFieldValues(state, entry, values);
        }
    }
    return values;
}

std::optional<double> ValidConcentration(const SensorState& state) {
    return state.concentration.valid ? Number(state.concentration.text) : std::nullopt;
}

// Looks at the valid flag and not at the text, so it can be true where PointValues finds no
// number. For C1 only concentrationPoint1 counts; a valid signalPoint1 does not confirm it.
bool PointAnswered(const SensorState& state, const std::string& point) {
    if (point == "R0") {
        return state.referenceResistances.valid;
    }
    for (const PointFields& entry : PointTable()) {
        if (point == entry.point) {
            return (state.*entry.fields.front().value).valid;
        }
    }
    return false;
}

std::string ChannelSubstance(const ChannelRecord& record) {
    return std::string(SubstanceFormula(
        static_cast<int>(layout::LoadField(record, layout::channel_record::kSubstance))));
}

std::string ChannelRange(const ChannelRecord& record) {
    const std::optional<float> lower =
        layout::LoadFloatField(record, layout::channel_record::kLowerLimit);
    const std::optional<float> upper =
        layout::LoadFloatField(record, layout::channel_record::kUpperLimit);
    if (!lower || !upper) {
        return {};
    }
    const std::string_view unit =
        UnitDisplayText(static_cast<int>(layout::LoadField(record, layout::channel_record::kUnit)));
    std::string range = FormatFixed(*lower, 1) + "-" + FormatFixed(*upper, 1);
    // A unit text of "?" is treated like no unit at all, and the two limits stand alone.
    if (!unit.empty() && unit != "?") {
        range += " " + std::string(unit);
    }
    return range;
}

namespace {

// Every record of a journal's ring, newest first, each with its place in the ring.
template <typename Archived, typename Buffer>
std::vector<Archived> ReadRing(const Buffer& buffer) {
    std::vector<Archived> records;
    const std::uint32_t capacity = buffer.Capacity();
    std::uint32_t step = 0;
    buffer.WalkNewestFirst(0, capacity, [&](const auto& record) {
        // The newest record lies just before the write position. Adding the capacity first keeps
        // the unsigned value from wrapping: with capacity 8 and write position 3, step 0 gives 10
        // % 8 = 2 and step 3 gives 7 % 8 = 7. This holds as long as the walk skips no slot.
        const std::uint32_t position = (buffer.WritePosition() + capacity - 1 - step) % capacity;
        records.push_back({position, record, 0});
        ++step;
    });
    return records;
}

}  // namespace

std::vector<ArchivedEvent> ReadEvents(const EventJournalReadState& journal) {
    return ReadRing<ArchivedEvent>(journal.buffer);
}

std::vector<ArchivedMeasurement> ReadMeasurements(const MeJournalReadState& journal) {
    return ReadRing<ArchivedMeasurement>(journal.buffer);
}

}  // namespace kavrim
