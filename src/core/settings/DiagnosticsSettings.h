// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/base/Log.h"
#include "core/settings/KeyValueStore.h"

namespace kavrim {

// What the window program writes for support, from the section "Diagnostics" of its settings
// file (set by hand when support asks):
//   LogLevel=0..3   error, warning, info (the default), debug: the log in the user's state folder
//   TraceFile=PATH  every frame and text line of the link into PATH, as kavrim-cli --trace does
struct DiagnosticsSettings {
    LogLevel logLevel = LogLevel::kInfo;
    std::string traceFile;  // empty: no trace
};

// A level out of range reads as the default.
DiagnosticsSettings ReadDiagnosticsSettings(const KeyValueStore& store);

}  // namespace kavrim
