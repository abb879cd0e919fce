// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PasswordSource.h"

#include <cstdlib>

#include "core/base/Cp1251.h"
#include "core/base/DefaultsFile.h"
#include "core/settings/AccessWords.h"
#include "core/settings/SettingsStore.h"

namespace kavrim::cli {
namespace {

// Passwords travel on the link in the detector's code page.
std::string Resolve(const char* variable, const std::string& stored) {
    const char* value = std::getenv(variable);
    return Utf8ToCp1251(value != nullptr ? value : stored);
}

}  // namespace

AccessPasswords ResolvePasswords() {
    // The stored ones, each falling back to its default.
    const AccessPasswords stored = ReadAccessPasswords(SettingsStore());
    return AccessPasswords{Resolve("KAVRIM_DEVICE_PASSWORD", stored.device),
                           Resolve("KAVRIM_MANUFACTURER_PASSWORD", stored.manufacturer),
                           Resolve("KAVRIM_CALIBRATION_PASSWORD", stored.calibration)};
}

std::string MissingDefaultsNote() {
    if (!FindDefaultsFile().empty()) {
        return {};
    }
    return "no defaults file (looked for " + DefaultsFileLookedFor().string() + ")";
}

}  // namespace kavrim::cli
