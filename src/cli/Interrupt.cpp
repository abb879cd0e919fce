// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Interrupt.h"

#include <unistd.h>

#include <csignal>
#include <ostream>

namespace kavrim::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
    interrupted = 1;
}

}  // namespace

void InstallInterruptHandlers() {
    if (interrupted != 0) {
        return;  // the second signal keeps its default action
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    // The first signal asks for an orderly end with its cleanup exchanges; the handler is then
    // gone, so a second one ends the program at once without them.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() {
    return interrupted != 0;
}

void EndInterruptedLine(std::ostream& err) {
    if (isatty(STDERR_FILENO) != 0) {
        err << std::endl;
    }
}

}  // namespace kavrim::cli
