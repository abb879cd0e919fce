// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/sensorproto/LinkTrace.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {

// The support log and the link trace as the settings file's "Diagnostics" section asks: the log
// into $XDG_STATE_HOME/Kavrim/kavrim-setup.log, the trace (when a TraceFile is set) attached to
// the engine. The caller keeps the trace alive until the engine has stopped.
std::unique_ptr<LinkTrace> StartDiagnostics(Settings& settings);

}  // namespace kavrim::ui
