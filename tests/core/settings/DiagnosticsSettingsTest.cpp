// SPDX-License-Identifier: GPL-3.0-or-later
// The "Diagnostics" section of the settings file: the log level and the trace file.
#include <gtest/gtest.h>

#include "core/base/IniFile.h"
#include "core/settings/DiagnosticsSettings.h"
#include "core/settings/ProfileFile.h"

namespace kavrim::test {
namespace {

// Feeds short settings texts through IniFile, ProfileFileValues and ReadDiagnosticsSettings and
// compares the resulting level and trace file with the row's. The rows cover a missing section,
// section and key names in lower case, and levels on both sides of the valid 0 to 3: -1 and 4 give
// kInfo and are not clamped to the nearest level.
struct DiagnosticsCase {
    const char* name;
    const char* file;
    LogLevel level;
    const char* traceFile;
};

class DiagnosticsSettingsRead : public ::testing::TestWithParam<DiagnosticsCase> {};

TEST_P(DiagnosticsSettingsRead, TakesWhatIsValid) {
    IniFile ini(GetParam().file);
    const DiagnosticsSettings settings = ReadDiagnosticsSettings(ProfileFileValues(ini));
    EXPECT_EQ(settings.logLevel, GetParam().level);
    EXPECT_EQ(settings.traceFile, GetParam().traceFile);
}

// The last argument names each run after its row, so row names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiagnosticsSettingsRead,
    ::testing::Values(
        DiagnosticsCase{"Missing", "", LogLevel::kInfo, ""},
        DiagnosticsCase{"Set", "[Diagnostics]\nLogLevel=3\nTraceFile=/tmp/link.trace\n",
                        LogLevel::kDebug, "/tmp/link.trace"},
        DiagnosticsCase{"ErrorsOnly", "[diagnostics]\nloglevel=0\n", LogLevel::kError, ""},
        DiagnosticsCase{"LevelTooHigh", "[Diagnostics]\nLogLevel=4\n", LogLevel::kInfo, ""},
        DiagnosticsCase{"LevelNegative", "[Diagnostics]\nLogLevel=-1\n", LogLevel::kInfo, ""}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kavrim::test
