// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/Diagnostics.h"

#include <cerrno>
#include <cstring>

#include "core/base/LogSinks.h"
#include "core/base/Version.h"
#include "core/settings/DiagnosticsSettings.h"

namespace kavrim::ui {

// Failures here do not stop the program: without a log file the sink set earlier stays in place,
// and a null result means either that no trace was asked for or that its file could not be opened.
std::unique_ptr<LinkTrace> StartDiagnostics(Settings& settings) {
    const DiagnosticsSettings diagnostics = ReadDiagnosticsSettings(settings.Store());
    if (std::shared_ptr<FileLogSink> sink = FileLogSink::Open(DefaultLogFile("kavrim-setup"))) {
        SetLogSink(std::move(sink), diagnostics.logLevel);
    }
    LogInfo("kavrim-setup ", ProductVersionText(), " started");
    if (diagnostics.traceFile.empty()) {
        return nullptr;
    }
    std::unique_ptr<LinkTrace> trace = LinkTrace::Open(diagnostics.traceFile);
    if (!trace) {
        LogWarning("no link trace: cannot write '", diagnostics.traceFile,
                   "': ", std::strerror(errno));
        return nullptr;
    }
    LogInfo("link trace in ", diagnostics.traceFile);
    // The engine gets a plain pointer. Returning the unique_ptr moves only ownership, so the
    // address stays valid.
    settings.GetEngine().SetLinkObserver(trace.get());
    return trace;
}

}  // namespace kavrim::ui
