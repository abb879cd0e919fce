// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandArgs.h"
#include "core/device/VerificationDate.h"
#include "core/settings/ParameterProfile.h"

namespace kavrim::cli {

// What "device write" was asked to do. The serial number and the verification date are written
// only when given: one profile goes to many detectors, each keeping its own.
struct DeviceWriteOptions {
    std::string profilePath;
    std::optional<std::uint32_t> serialNumber;
    std::optional<CalendarDate> verificationDate;
    bool setClock = false;
    bool clearJournals = false;
    bool json = false;
};

// From the command's parsed arguments. False with a one-line `error` for a serial number that
// is not 1..99999999 in digits, or a date that is not a real YYYY-MM-DD the detector can hold
// (1970..2225).
bool ParseDeviceWriteOptions(const CommandArgs& args, DeviceWriteOptions& options,
                             std::string& error);

// What a write takes from its profile file. A command line shows no grid to look at before
// writing, so a file without the sections the write takes (an empty or a foreign file) is
// refused unless `allowDefaults` (--allow-defaults) asks for the page's way: missing switches
// count as checked, missing keys take their defaults.
struct ProfileUse {
    bool device = false;                       // the detector's checked groups
    std::optional<std::size_t> sensorProfile;  // the sensor profile of this index
    bool allowDefaults = false;
};

// Reads the profile file with the profile rules. False with a one-line `error` when the file is
// missing, cannot be read, is too large or lacks a section `use` needs: a batch run must not
// write defaults in place of a profile that was meant.
bool LoadWriteProfile(const std::string& path, const ProfileUse& use, ParameterProfile& profile,
                      std::string& error);

// A one-line problem when the options and the profile's groups ask for nothing, or give the
// serial number or verification date while the profile leaves their group unchecked.
std::optional<std::string> WritePlanProblem(const DeviceWriteOptions& options,
                                            const ParameterProfile& profile);

}  // namespace kavrim::cli
