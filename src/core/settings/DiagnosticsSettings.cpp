// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/DiagnosticsSettings.h"

namespace kavrim {
namespace {

// Reads the support options; this side has no writer.
constexpr std::string_view kSection = "Diagnostics";

}  // namespace

DiagnosticsSettings ReadDiagnosticsSettings(const KeyValueStore& store) {
    DiagnosticsSettings settings;
    const std::int64_t level =
        store.ReadInteger(kSection, "LogLevel", static_cast<int>(settings.logLevel));
    // Checked before the cast, so logLevel holds only a level from kError to kDebug; otherwise the
    // struct's own default stays in place.
    if (level >= static_cast<int>(LogLevel::kError) &&
        level <= static_cast<int>(LogLevel::kDebug)) {
        settings.logLevel = static_cast<LogLevel>(level);
    }
    settings.traceFile = store.ReadText(kSection, "TraceFile", "");
    return settings;
}

}  // namespace kavrim
