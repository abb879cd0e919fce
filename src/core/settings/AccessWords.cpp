// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/AccessWords.h"

#include "core/base/DefaultsFile.h"

namespace kavrim {
namespace {

// Loads and saves the three access passwords. The same section and key names serve the defaults
// file and the settings store, so renaming one here changes both look-ups and leaves values
// already stored under the old name unread.
constexpr std::string_view kSection = "Words";
constexpr std::string_view kDeviceKey = "MbWr";
constexpr std::string_view kManufacturerKey = "Wr";
constexpr std::string_view kCalibrationKey = "St";

}  // namespace

AccessPasswords DefaultAccessPasswords() {
    const IniFile& defaults = Defaults();
    return AccessPasswords{defaults.ReadString(kSection, kDeviceKey, ""),
                           defaults.ReadString(kSection, kManufacturerKey, ""),
                           defaults.ReadString(kSection, kCalibrationKey, "")};
}

AccessPasswords ReadAccessPasswords(const KeyValueStore& store) {
    // The defaults are fetched first because each password falls back on its own: one missing from
    // the store takes its default while the other two keep their stored values.
    const AccessPasswords defaults = DefaultAccessPasswords();
    return AccessPasswords{store.ReadSecret(kSection, kDeviceKey, defaults.device),
                           store.ReadSecret(kSection, kManufacturerKey, defaults.manufacturer),
                           store.ReadSecret(kSection, kCalibrationKey, defaults.calibration)};
}

void WriteAccessPasswords(KeyValueStore& store, const AccessPasswords& passwords) {
    store.PutSecret(kSection, kDeviceKey, passwords.device);
    store.PutSecret(kSection, kManufacturerKey, passwords.manufacturer);
    store.PutSecret(kSection, kCalibrationKey, passwords.calibration);
}

}  // namespace kavrim
