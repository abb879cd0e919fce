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
        kInterrupted,  // Ctrl-C or SIGTERM: the worker was stopped (the link is still open)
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

    // Exit code and message for an outcome that is not kCompleted. An interruption is no error:
    // one line "kavrim-cli: interrupted: WHAT" with what was done (SetDoneNote), exit code 130.
    int Report(Outcome outcome, const std::string& what);

    // What the operation has done so far, for the line of an interruption ("120 of 12288
    // records read").
    void SetDoneNote(std::string note) { doneNote_ = std::move(note); }

  private:
    static constexpr WindowId kWindow = 1;

    std::ostream& err_;
    std::string doneNote_;
    QueueMessagePoster poster_;
    Engine engine_;
    std::unique_ptr<HistoryRecorder> recorder_;
};

}  // namespace kavrim::cli
