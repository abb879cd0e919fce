// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "cli/CommandLine.h"
#include "core/engine/Engine.h"
#include "core/engine/QueueMessagePoster.h"
#include "core/history/HistoryRecorder.h"

namespace kavrim::cli {

// The engine as the windows drive it, without windows: notifications arrive in a queue, and
// the end of every sequence is answered with CompleteOperation as the main window does.
class EngineSession {
  public:
    enum class Outcome {
        kCompleted,    // the sequence ended normally
        kFailed,       // it failed in an exchange it needed (link state 3)
        kNotOpened,    // the link could not be opened (or the operation was refused)
        kInterrupted,  // Ctrl-C: the worker was stopped and the link closed
    };

    explicit EngineSession(std::ostream& err);
    ~EngineSession();

    // Applies the link options and the passwords and checks that the link can be opened (a
    // TCP detector is connected here already). False with a message on err when it cannot.
    // `trace` (or null) sees every frame and line of the link.
    bool Open(const LinkOptions& options, LinkObserver* trace = nullptr);

    // Starts an operation and serves its notifications until it has ended. `observe` sees each
    // notification; returning false from it stops the operation (monitor's --count).
    Outcome Run(const std::function<bool(Engine&)>& start,
                const std::function<bool(const Notification&)>& observe = {});

    Engine& GetEngine() { return engine_; }
    // The service history's recorder of this session (null when the history is off).
    HistoryRecorder* Recorder() { return recorder_.get(); }

    // Exit code and message for an outcome that is not kCompleted.
    int Report(Outcome outcome, const std::string& what);

  private:
    static constexpr WindowId kWindow = 1;

    std::ostream& err_;
    QueueMessagePoster poster_;
    Engine engine_;
    std::unique_ptr<HistoryRecorder> recorder_;
};

}  // namespace kavrim::cli
