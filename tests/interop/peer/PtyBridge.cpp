// SPDX-License-Identifier: GPL-3.0-or-later
#include "interop/peer/PtyBridge.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kavrim::interop {

// Any failure returns null with the reason in error; the half-built bridge is then destroyed,
// which works because its thread was never started.
std::unique_ptr<PtyBridge> PtyBridge::Open(std::string* error) {
    std::unique_ptr<PtyBridge> bridge(new PtyBridge());
    if (!bridge->stop_.IsValid()) {
        *error = "no pipe for stopping the relay";
        return nullptr;
    }
    bridge->peer_ = PtyPair::Open(error);
    if (!bridge->peer_) {
        return nullptr;
    }
    bridge->ours_ = PtyPair::Open(error);
    if (!bridge->ours_) {
        return nullptr;
    }
    // The thread starts last because Relay uses the pipe and both pairs at once. It keeps a plain
    // pointer, which stays valid as the unique_ptr moves to the caller.
    bridge->relay_ = std::thread([b = bridge.get()] { b->Relay(); });
    return bridge;
}

// Wake must come before join: the relay waits in poll without a time-out and would otherwise never
// return.
PtyBridge::~PtyBridge() {
    stop_.Wake();
    if (relay_.joinable()) {
        relay_.join();
    }
}

void PtyBridge::Relay() {
    const int sides[2] = {peer_->MasterFd(), ours_->MasterFd()};
    unsigned char buffer[4096];
    for (;;) {
        pollfd fds[3] = {{stop_.ReadFd(), POLLIN, 0}, {sides[0], POLLIN, 0}, {sides[1], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        // Side i is polled in fds[i + 1], after the stop pipe, and its bytes go to side 1 - i.
        for (int from = 0; from < 2; ++from) {
            if (fds[from + 1].revents == 0) {
                continue;
            }
            // Hang-ups and errors also lead here, so that read reports what happened.
            const ssize_t n = ::read(sides[from], buffer, sizeof buffer);
            if (n > 0) {
                // A lost write shows up as a missing answer in the test that caused it.
                WriteAll(sides[1 - from], buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                return;  // both slave sides are held open, so this is a broken pseudo-terminal
            }
        }
    }
}

}  // namespace kavrim::interop
