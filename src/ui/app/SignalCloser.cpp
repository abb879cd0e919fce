// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/SignalCloser.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace kavrim::ui {
namespace {

// At file scope because a signal handler is given no object: OnSignal writes to [1], the notifier
// watches [0], and -1 means not open.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where few calls are allowed; write is one of them, so the closing itself
// is left to the event loop.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

SignalCloser::SignalCloser(std::function<void()> close, QObject* parent)
    : QObject(parent), close_(std::move(close)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        // No handlers are installed then, so the signals keep the effect they had.
        return;
    }
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        // Takes the byte out, or the notifier would fire again for it.
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        close_();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

// The default handling returns before the descriptors are closed, so a later signal does not run
// OnSignal on a closed one.
SignalCloser::~SignalCloser() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    for (int& fd : signalPipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

}  // namespace kavrim::ui
