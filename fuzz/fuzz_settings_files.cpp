// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file and parameter profile files: INI text that another program, an older version
// or a damaged disk wrote, read into every record the programs take from it, and written back.
//
// One input: the file's bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "core/base/IniFile.h"
#include "core/base/NumberText.h"
#include "core/settings/AccessWords.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/DeviceCommonSettings.h"
#include "core/settings/DiagnosticsSettings.h"
#include "core/settings/HistorySettings.h"
#include "core/settings/PolyProfiles.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileIo.h"
#include "core/settings/SecretProtection.h"

namespace kavrim::fuzz {
namespace {

// A key of this run, so that protected values really open; removed when the run ends.
const SecretProtection& Secrets() {
    static const std::filesystem::path keyFile =
        std::filesystem::temp_directory_path() /
        ("kavrim-fuzz-" + std::to_string(::getpid()) + ".key");
    static const SecretProtection secrets(keyFile);
    static const bool made = [] {
        (void)secrets.Protect("made");
        std::atexit([] { std::filesystem::remove(keyFile); });
        return true;
    }();
    (void)made;
    return secrets;
}

}  // namespace
}  // namespace kavrim::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Loading normalises the line ends once; the text then stays as it is.
    const IniFile ini(text);
    const std::string normalised = ini.Text();
    KAVRIM_FUZZ_ASSERT(IniFile(normalised).Text() == normalised);

    IniFile file(text);
    ProfileFileValues values(file);
    const ParameterProfile profile = ReadParameterProfile(values);
    (void)ReadConnectionSettings(values);
    (void)ReadDeviceCommonSettings(values);
    (void)ReadAccessPasswords(values);
    (void)ReadDiagnosticsSettings(values);
    (void)ReadHistorySettings(values);
    for (const PolyProfileList list : {PolyProfileList::kLmp, PolyProfileList::kOksikLmp}) {
        (void)ReadPolyProfiles(values, list);
    }

    // What the settings store does with each value: whole numbers and protected secrets.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = text.substr(start, end - start);
        (void)ParseInteger(line);
        (void)fuzz::Secrets().Unprotect(line);
        start = end + 1;
    }

    // Writing into whatever the file holds keeps it readable; once written, a profile reads back
    // as one that writes the same text (the texts compare where a NaN would not).
    WriteParameterProfile(values, profile);
    KAVRIM_FUZZ_ASSERT(IniFile(file.Text()).Text() == file.Text());
    const auto written = [](const ParameterProfile& profileRead) {
        IniFile fresh;
        ProfileFileValues freshValues(fresh);
        WriteParameterProfile(freshValues, profileRead);
        return fresh.Text();
    };
    const std::string once = written(profile);
    IniFile reread(once);
    KAVRIM_FUZZ_ASSERT(written(ReadParameterProfile(ProfileFileValues(reread))) == once);
    return 0;
}
