// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ProfileIo.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/base/NumberText.h"
#include "core/device/DeviceParameters.h"
#include "core/device/TextCharacters.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"

namespace kavrim {
namespace {

// Translates a whole ParameterProfile to and from a KeyValueStore, section by section: the
// switches, one section per sensor channel, and the device parameters. Reading and writing run
// through matching helper pairs, so a key added on one side needs the same name and format on the
// other. Range checks sit on the reading side; the writers store the values they are given. The
// device section follows the DeviceParameters table, whose entries supply the key, the member to
// fill and whether it is text or secret.
constexpr std::string_view kProfileSection = kProfileSwitchesSection;
constexpr std::string_view kDeviceSection = kProfileDeviceSection;
// Texts are read through a buffer of 512 characters.
constexpr std::size_t kMaxTextChars = 511;
// Valid indexes run from 0 to 10; ReadSensorProfile turns others into 0.
constexpr int kSensorTypeIndexCount = 11;

// The switches are stored in this order, which differs from the groups' own.
constexpr std::array<DeviceGroup, kDeviceGroupCount> kStoredSwitchOrder{
    DeviceGroup::kCommons, DeviceGroup::kChannels, DeviceGroup::kSound, DeviceGroup::kScreen,
    DeviceGroup::kModbus,  DeviceGroup::kGnss,     DeviceGroup::kWiFi,  DeviceGroup::kIp,
    DeviceGroup::kMqtt,    DeviceGroup::kLoRa,
};

// A long text is cut to the length FirstCharacters returns, not refused. A missing key stays
// nullopt, so callers can tell it from an empty text.
std::optional<std::string> ReadLimitedText(const KeyValueStore& store, std::string_view section,
                                           std::string_view key, bool secret = false) {
    auto text = secret ? store.FindSecret(section, key) : store.FindText(section, key);
    if (text) {
        text->resize(FirstCharacters(*text, kMaxTextChars).size());
    }
    return text;
}

// A number beyond 32 bits is no value of ours and reads as missing.
std::int32_t ReadInt32(const KeyValueStore& store, std::string_view section, std::string_view key,
                       std::int32_t fallback) {
    const std::int64_t value = store.ReadInteger(section, key, fallback);
    // The check is made on the 64-bit value, before narrowing: 4294967297 would otherwise turn
    // into 1 and pass for a real value.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return fallback;
    }
    return static_cast<std::int32_t>(value);
}

// A missing switch counts as on, and so does a number other than 0, although the writer stores
// just 1 or 0.
bool ReadSwitch(const KeyValueStore& store, std::string_view section, std::string_view key) {
    return store.ReadInteger(section, key, 1) != 0;
}

// An empty text keeps the default; so does a number no float can hold.
float ReadFloat(const KeyValueStore& store, std::string_view section, std::string_view key,
                float fallback) {
    const auto text = ReadLimitedText(store, section, key);
    if (!text || text->empty()) {
        return fallback;
    }
    const double value = LeadingDouble(*text);
    // The limit is tested on the double because converting a value outside the float range is
    // undefined; 1e39 gives the fallback instead.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return fallback;
    }
    return static_cast<float>(value);
}

// Six decimals are kept, so 0.5 is stored as 0.500000 and finer digits are lost. The special
// values -1 and 1e9 are whole numbers and come back unchanged.
void WriteFloat(KeyValueStore& store, std::string_view section, std::string_view key, float value) {
    store.PutText(section, key, FormatFixed(value, 6));
}

// Both ends are included, which is why callers pass a count minus 1.
bool Within(std::int32_t value, std::int32_t min, std::int32_t max) {
    return value >= min && value <= max;
}

SensorProfile ReadSensorProfile(const KeyValueStore& store, const std::string& section) {
    SensorProfile sensor;
    sensor.casIndex = ReadInt32(store, section, "CasIndex", 0);
    // This must be settled before the range is checked below, because RangeCount is asked about
    // this substance.
    if (!Within(sensor.casIndex, 0, kSubstanceCount - 1)) {
        sensor.casIndex = 0;
    }
    sensor.sensorTypeIndex = ReadInt32(store, section, "SensorTypeIndex", 0);
    if (!Within(sensor.sensorTypeIndex, 0, kSensorTypeIndexCount - 1)) {
        sensor.sensorTypeIndex = 0;
    }
    // A profile without a range takes the second range: most substances have several.
    sensor.rangeIndex = ReadInt32(store, section, "RangeIndex", 1);
    // For a substance with a single range the allowed span is 0 to 0, so the default of 1 fails
    // here and becomes 0.
    if (!Within(sensor.rangeIndex, 0, RangeCount(sensor.casIndex) - 1)) {
        sensor.rangeIndex = 0;
    }
    // Negative codes all mean the range's unit and are kept as they are.
    sensor.utCode = ReadInt32(store, section, "UtCode", kRangeUnit);
    if (sensor.utCode >= kUnitCount) {
        sensor.utCode = kRangeUnit;
    }
    // A missing limit becomes the marker for "the range's limit"; a stored number is not compared
    // with the range here.
    sensor.ch = ReadFloat(store, section, "CH", kRangeLimit);
    sensor.cl = ReadFloat(store, section, "CL", kRangeLimit);
    // The default name from SensorProfile stays when the key is missing. A stored empty text does
    // replace it, unlike the numbers read by ReadFloat, where empty means default.
    sensor.manufacturer =
        ReadLimitedText(store, section, "Manufacturer").value_or(sensor.manufacturer);
    // These three are kept as the numbers they are, not reduced to 0 or 1, so an unusual value
    // survives being read and written again.
    sensor.enabled = ReadInt32(store, section, "Enabled", 1);
    sensor.autoc = ReadInt32(store, section, "Autoc", 1);
    sensor.fast = ReadInt32(store, section, "Fast", 1);
    sensor.printCode = ReadInt32(store, section, "PrintCode", kRangeUnit);
    // The rule is the same as for utCode: negative codes pass, and codes from kUnitCount up fall
    // back to -1.
    if (sensor.printCode >= kUnitCount) {
        sensor.printCode = kRangeUnit;
    }
    sensor.thUp1 = ReadFloat(store, section, "ThUp1", kUnsetThreshold);
    sensor.thUp2 = ReadFloat(store, section, "ThUp2", kUnsetThreshold);
    sensor.thDn1 = ReadFloat(store, section, "ThDn1", kUnsetThreshold);
    sensor.thDn2 = ReadFloat(store, section, "ThDn2", kUnsetThreshold);
    return sensor;
}

// Every key that ReadSensorProfile looks up is written, defaults included, so a saved section does
// not lean on the reader's fallbacks.
void WriteSensorProfile(KeyValueStore& store, const std::string& section,
                        const SensorProfile& sensor) {
    store.PutInteger(section, "CasIndex", sensor.casIndex);
    store.PutInteger(section, "SensorTypeIndex", sensor.sensorTypeIndex);
    store.PutInteger(section, "RangeIndex", sensor.rangeIndex);
    store.PutInteger(section, "UtCode", sensor.utCode);
    WriteFloat(store, section, "CH", sensor.ch);
    WriteFloat(store, section, "CL", sensor.cl);
    store.PutText(section, "Manufacturer", sensor.manufacturer);
    store.PutInteger(section, "Enabled", sensor.enabled);
    store.PutInteger(section, "Autoc", sensor.autoc);
    store.PutInteger(section, "Fast", sensor.fast);
    store.PutInteger(section, "PrintCode", sensor.printCode);
    WriteFloat(store, section, "ThUp1", sensor.thUp1);
    WriteFloat(store, section, "ThUp2", sensor.thUp2);
    WriteFloat(store, section, "ThDn1", sensor.thDn1);
    WriteFloat(store, section, "ThDn2", sensor.thDn2);
}

DeviceProfile ReadDeviceProfile(const KeyValueStore& store) {
    DeviceProfile device;
    for (const DeviceParameter& parameter : DeviceParameters()) {
        if (!parameter.IsText()) {
            const auto stored = store.FindInteger(kDeviceSection, parameter.key);
            // The table entry holds a pointer to the DeviceProfile member, so a new number
            // parameter needs no code here. LoadNumber is applied to stored values; the default is
            // taken as it stands.
            device.*parameter.number =
                stored ? LoadNumber(parameter, *stored) : parameter.numberDefault;
            continue;
        }
        const auto stored = ReadLimitedText(store, kDeviceSection, parameter.key, parameter.secret);
        // A stored empty text still goes through LoadText; TextDefault is for a missing key.
        device.*parameter.text = stored ? LoadText(parameter, *stored) : TextDefault(parameter);
    }
    return device;
}

void WriteDeviceProfile(KeyValueStore& store, const DeviceProfile& device) {
    for (const DeviceParameter& parameter : DeviceParameters()) {
        if (!parameter.IsText()) {
            store.PutInteger(kDeviceSection, parameter.key, device.*parameter.number);
        } else if (parameter.secret) {
            // The secret flag must lead to PutSecret here and to FindSecret when reading, because
            // a store may keep secrets in another form than plain texts.
            store.PutSecret(kDeviceSection, parameter.key, device.*parameter.text);
        } else {
            store.PutText(kDeviceSection, parameter.key, device.*parameter.text);
        }
    }
}

}  // namespace

std::string SensorProfileSection(std::size_t index) {
    return "ProfileSensor_" + std::to_string(index);
}

ParameterProfile ReadParameterProfile(const KeyValueStore& store) {
    ParameterProfile profile;
    profile.wrSensor = ReadSwitch(store, kProfileSection, "WrSensor");
    profile.wrModbus = ReadSwitch(store, kProfileSection, "WrModbus");
    // The number of sections is fixed. A section that is absent does not shorten the list; its
    // channel gets the defaults.
    for (std::size_t channel = 0; channel < kStoredSensorProfiles; ++channel) {
        profile.sensors[channel] = ReadSensorProfile(store, SensorProfileSection(channel));
    }
    // Each switch is looked up by its own key, so the order has no effect on the values read.
    for (const DeviceGroup group : kStoredSwitchOrder) {
        SetChecked(profile.deviceGroups, group,
                   ReadSwitch(store, kProfileSection, DeviceGroupSwitchKey(group)));
    }
    profile.device = ReadDeviceProfile(store);
    return profile;
}

void WriteParameterProfile(KeyValueStore& store, const ParameterProfile& profile) {
    // Stored as 1 or 0, the form ReadSwitch turns back into a bool.
    store.PutInteger(kProfileSection, "WrSensor", profile.wrSensor ? 1 : 0);
    store.PutInteger(kProfileSection, "WrModbus", profile.wrModbus ? 1 : 0);
    for (std::size_t channel = 0; channel < kStoredSensorProfiles; ++channel) {
        WriteSensorProfile(store, SensorProfileSection(channel), profile.sensors[channel]);
    }
    for (const DeviceGroup group : kStoredSwitchOrder) {
        store.PutInteger(kProfileSection, DeviceGroupSwitchKey(group),
                         IsChecked(profile.deviceGroups, group) ? 1 : 0);
    }
    WriteDeviceProfile(store, profile.device);
}

}  // namespace kavrim
