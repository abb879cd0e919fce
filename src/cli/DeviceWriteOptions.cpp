// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DeviceWriteOptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileIo.h"

namespace kavrim::cli {
namespace {

// Checks what a device write is asked to do before a link is opened, so a bad command line or
// profile is refused without touching the detector. RunDeviceWrite calls the three public
// functions in a fixed order: the options give the profile path, the path gives the profile, and
// WritePlanProblem then compares the two. Problems go back to the caller as one line of text;
// nothing here prints or exits.
constexpr std::uint32_t kMaxSerialNumber = 99999999;  // eight digits on the detector
// The detector keeps the years since 1970 in 8 bits.
constexpr int kFirstYear = 1970;
// 1970 + 255 gives 2225. The same range is spelled out in the error text for --verification-date,
// so the two must change together.
constexpr int kLastYear = kFirstYear + 255;

// Empty text is refused, and so are signs and spaces. The cast matters because isdigit is
// undefined for negative char values, such as the bytes of non-ASCII text.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// The digit check comes first because from_chars would take "12ab" as 12 without an error. Leading
// zeros are accepted, so "00000042" gives 42, while "0" and "100000000" fall outside the range. A
// number too long even for 64 bits is caught by result.ec.
std::optional<std::uint32_t> ParseSerialNumber(const std::string& text) {
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || value < 1 || value > kMaxSerialNumber) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// YYYY-MM-DD exactly, then the calendar check of the verification date cell.
std::optional<CalendarDate> ParseIsoDate(const std::string& text) {
    // The length is tested first, since the indexing and substr calls after it rely on ten
    // characters. The three parts are joined for a single digit check: "2024-02-29" is tested as
    // "20240229".
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !AllDigits(text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2))) {
        return std::nullopt;
    }
    // The parts are put into the day-first order of the cell parser, so "2024-02-29" is passed on
    // as "29.02.2024".
    const auto date =
        ParseDateCell(text.substr(8, 2) + "." + text.substr(5, 2) + "." + text.substr(0, 4));
    if (!date || date->year < kFirstYear || date->year > kLastYear) {
        return std::nullopt;
    }
    return date;
}

}  // namespace

bool ParseDeviceWriteOptions(const CommandArgs& parsed, DeviceWriteOptions& options,
                             std::string& error) {
    // Starts from defaults so that nothing from an earlier call survives. After a false return the
    // options are only partly filled.
    options = DeviceWriteOptions{};
    // The caller must have made sure of at least one positional argument; front() on an empty list
    // is undefined.
    options.profilePath = parsed.Positional().front();
    if (const auto serial = parsed.Value("--serial")) {
        options.serialNumber = ParseSerialNumber(*serial);
        if (!options.serialNumber) {
            error = "--serial takes a number 1..99999999 in digits, not '" + *serial + "'";
            return false;
        }
    }
    if (const auto date = parsed.Value("--verification-date")) {
        options.verificationDate = ParseIsoDate(*date);
        if (!options.verificationDate) {
            error = "--verification-date takes a real date YYYY-MM-DD from 1970 to 2225, not '" +
                    *date + "'";
            return false;
        }
    }
    options.setClock = parsed.Has("--set-clock");
    options.clearJournals = parsed.Has("--clear-journals");
    options.json = parsed.Has("--json");
    return true;
}

namespace {

// The first section `use` needs that the file lacks, as "[Name]".
std::optional<std::string> MissingSection(const IniFile& ini, const ProfileUse& use,
                                          const ParameterProfile& profile) {
    const auto named = [](std::string_view section) { return "[" + std::string(section) + "]"; };
    // Needed whatever `use` asks for, because the switches decide which of the other sections are
    // required at all.
    if (!ini.HasSection(kProfileSwitchesSection)) {
        return named(kProfileSwitchesSection);
    }
    const DeviceGroupSwitches& groups = profile.deviceGroups;
    const bool anyGroup = std::any_of(groups.begin(), groups.end(), [](bool on) { return on; });
    // With no group checked the section is not missed: a profile may serve a run that only sets
    // the clock or clears the journals.
    if (use.device && anyGroup && !ini.HasSection(kProfileDeviceSection)) {
        return named(kProfileDeviceSection);
    }
    if (use.sensorProfile && (profile.wrSensor || profile.wrModbus)) {
        const std::string section = SensorProfileSection(*use.sensorProfile);
        if (!ini.HasSection(section)) {
            return named(section);
        }
    }
    return std::nullopt;
}

}  // namespace

bool LoadWriteProfile(const std::string& path, const ProfileUse& use, ParameterProfile& profile,
                      std::string& error) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        const bool exists = std::filesystem::exists(path, code);
        error = "cannot read profile '" + path +
                "': " + (exists ? std::string("not a regular file") : std::string("no such file"));
        return false;
    }
    // If the size cannot be read, file_size returns the largest value of its type, so that case is
    // refused here as well.
    if (std::filesystem::file_size(path, code) > kMaxProfileFileBytes) {
        error = "cannot read profile '" + path + "': larger than " +
                std::to_string(kMaxProfileFileBytes) + " bytes, no profile";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in) {
        content << in.rdbuf();
    }
    // An empty file passes this test: inserting nothing sets the fail bit of `content`, not of
    // `in`. It is left to the section check below.
    if (!in || in.bad()) {
        error = "cannot read profile '" + path + "': " + std::strerror(errno);
        return false;
    }
    IniFile ini(content.str());
    // The profile is overwritten before its sections are checked, so after a false return it may
    // hold defaults and must not be used.
    profile = ReadParameterProfile(ProfileFileValues(ini));
    if (use.allowDefaults) {
        return true;
    }
    if (const auto missing = MissingSection(ini, use, profile)) {
        error = "profile '" + path + "' has no " + *missing +
                " section; nothing was sent (--allow-defaults writes it with defaults)";
        return false;
    }
    return true;
}

std::optional<std::string> WritePlanProblem(const DeviceWriteOptions& options,
                                            const ParameterProfile& profile) {
    const DeviceGroupSwitches& groups = profile.deviceGroups;
    const bool anyGroup = std::any_of(groups.begin(), groups.end(), [](bool on) { return on; });
    // The clock and the journals need no group, so either option alone is enough to go on.
    if (!anyGroup && !options.setClock && !options.clearJournals) {
        return "nothing to write: the profile checks no parameter group, and neither "
               "--set-clock nor --clear-journals is given";
    }
    const bool identification = options.serialNumber || options.verificationDate;
    // BuildRequest can only switch the identification items off, not on, so without this test a
    // given serial number could be left out without a word.
    if (identification && !IsChecked(groups, DeviceGroup::kCommons)) {
        return "--serial and --verification-date are written with the group " +
               std::string(DeviceGroupSwitchKey(DeviceGroup::kCommons)) +
               ", which the profile leaves unchecked";
    }
    return std::nullopt;
}

}  // namespace kavrim::cli
