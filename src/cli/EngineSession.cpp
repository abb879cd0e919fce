// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/EngineSession.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/CliHistory.h"
#include "cli/CommandTable.h"
#include "cli/ExitCode.h"
#include "cli/Interrupt.h"
#include "cli/LinkOpener.h"
#include "cli/PasswordSource.h"

namespace kavrim::cli {
namespace {

// Lets a command run engine operations as blocking calls. The engine posts its notifications to a
// queue under one window id, and Run starts an operation and takes them out until the engine is
// idle again. Open must succeed before Run; after that one session can run several operations in
// turn, as the device write does. Report turns an outcome into a message and an exit code. The
// wait slice bounds how long Run sleeps before it looks for an interrupt again.
constexpr std::chrono::milliseconds kWaitSlice{100};

// Serial settings are copied as they are, and so is a host that IsIpv6Host accepts. Other hosts go
// through the resolver. `error` is set only when the result is false.
bool ToLinkSettings(const LinkOptions& options, LinkSettings& settings, std::string& error) {
    settings.fastExchange = options.fast;
    if (options.kind == LinkOptions::Kind::kSerial) {
        settings.type = LinkSettings::kSerial;
        settings.comDevice = options.device;
        return true;
    }
    if (options.kind != LinkOptions::Kind::kTcp) {
        error = NoLinkError();
        return false;
    }
    if (IsIpv6Host(options.host)) {
        settings.type = LinkSettings::kTcp;
        settings.ipv6 = options.host;
        settings.tcpPort = options.port;
        return true;
    }
    addrinfo hints{};
    // Only IPv4 addresses are asked for, so a name that has none fails here. Of several addresses
    // the first is used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(options.host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || found == nullptr) {
        error = "cannot resolve '" + options.host + "': " + gai_strerror(rc);
        return false;
    }
    settings.type = LinkSettings::kTcp;
    settings.ipv4 = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    settings.tcpPort = options.port;
    freeaddrinfo(found);
    return true;
}

// Hands the recorder and `observe` the notifications still queued for `window`.
void ShowLate(QueueMessagePoster& poster, WindowId window, HistoryRecorder* recorder,
              const std::function<bool(const Notification&)>& observe) {
    // Empties the queue without waiting. The result of `observe` is ignored, since the operation
    // is already over and cannot be ended early.
    while (const auto late = poster.TryTake(window)) {
        if (recorder != nullptr) {
            recorder->OnNotification(*late);
        }
        if (observe) {
            observe(*late);
        }
    }
}

}  // namespace

EngineSession::EngineSession(std::ostream& err) : err_(err), engine_(&poster_) {
    poster_.AddWindow(kWindow);
    // Every notification the engine has; the session sorts them out itself.
    engine_.Subscribe(kWindow, kEngineStateChanged);
    for (const Hook hook : kHooks) {
        engine_.Subscribe(kWindow, HookCode(hook));
    }
    engine_.SetPasswords(ResolvePasswords());
    InstallInterruptHandlers();
    // Without a current history recorder_ stays empty, which is why Run tests it before use.
    if (CliHistory* history = CliHistory::Current()) {
        recorder_ = history->Attach(engine_);
    }
}

// The order matters: the operation is stopped before its link is closed, the recorder goes while
// the engine it was attached to still exists, and the window is removed only after its
// subscriptions.
EngineSession::~EngineSession() {
    engine_.StopOperation();
    engine_.CloseLink();
    recorder_.reset();
    engine_.Unsubscribe(kWindow);
    poster_.RemoveWindow(kWindow);
}

bool EngineSession::Open(const LinkOptions& options, LinkObserver* trace) {
    engine_.SetLinkObserver(trace);
    LinkSettings settings;
    std::string error;
    if (!ToLinkSettings(options, settings, error)) {
        PrintError(err_, error);
        return false;
    }
    engine_.SetLinkSettings(settings);
    // Cleared so that the message below cannot show an error left by an earlier call.
    errno = 0;
    if (!engine_.ProbeLink()) {
        if (settings.type == LinkSettings::kTcp) {
            PrintError(err_, "cannot connect to " + TcpEndpointText(options) + ": " +
                                 std::strerror(errno));
        } else {
            PrintError(err_, SerialOpenError(options.device, errno));
        }
        return false;
    }
    engine_.SetState(kEngineIdle);
    // Run takes a change to idle as the end of its operation, so one left in the queue would end
    // the first Run too early.
    poster_.TryTake(kWindow);  // the (0, 1) of the settings applied
    return true;
}

EngineSession::Outcome EngineSession::Run(const std::function<bool(Engine&)>& start,
                                          const std::function<bool(const Notification&)>& observe) {
    if (!start(engine_)) {
        // Dropped so that the next Run does not take them for its own; neither the recorder nor
        // `observe` sees them.
        while (poster_.TryTake(kWindow)) {
        }
        // A link that is ready or has failed means the detector side went wrong; in other link
        // states the link was not opened.
        return engine_.LinkState() == kLinkFailed || IsLinkReady(engine_.LinkState())
                   ? Outcome::kFailed
                   : Outcome::kNotOpened;
    }
    for (;;) {
        if (Interrupted()) {
            // The worker's own cleanup (the lock after an unlock, the heater off) runs within
            // the stop; the link stays open for the session's (the pass-through off).
            engine_.StopOperation();
            return Outcome::kInterrupted;
        }
        const auto notification = poster_.Take(kWindow, kWaitSlice);
        if (!notification) {
            // No notification within the slice is normal; the loop goes round to test for an
            // interrupt.
            continue;
        }
        if (recorder_) {
            // Recorded before `observe` is asked, so the notification on which the observer stops
            // is kept too.
            recorder_->OnNotification(*notification);
        }
        // An observer that returns false has seen enough: the early stop counts as completed,
        // whatever the link state.
        if (observe && !observe(*notification)) {
            engine_.StopOperation();
            return Outcome::kCompleted;
        }
        // The end of the sequence does not end Run. The operation is completed here, and the loop
        // goes on until the change to idle arrives.
        if (notification->code == kSequenceEnded) {
            engine_.CompleteOperation();
        }
        const bool backToIdle =
            notification->code == kEngineStateChanged && notification->lparam == kEngineIdle;
        if (backToIdle) {
            // Whatever the worker posted after its last hook is still worth seeing.
            ShowLate(poster_, kWindow, recorder_.get(), observe);
            // Idle alone does not mean success, so the link state decides.
            return engine_.LinkState() == kLinkFailed ? Outcome::kFailed : Outcome::kCompleted;
        }
    }
}

// Prints nothing for a completed run. An interrupted one adds the note last set, such as "(3 of 7
// items written)".
int EngineSession::Report(Outcome outcome, const std::string& what) {
    switch (outcome) {
        case Outcome::kCompleted:
            return kExitOk;
        case Outcome::kFailed:
            PrintError(err_, what + " failed: the detector did not answer or refused");
            return kExitExchangeFailed;
        case Outcome::kNotOpened:
            PrintError(err_, what + " could not start: the link cannot be opened");
            return kExitLinkFailed;
        case Outcome::kInterrupted:
            err_ << "kavrim-cli: interrupted: " << what
                 << (doneNote_.empty() ? " (nothing was done)" : " (" + doneNote_ + ")") << '\n';
            return kExitInterrupted;
    }
    return kExitExchangeFailed;
}

}  // namespace kavrim::cli
