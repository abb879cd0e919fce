// SPDX-License-Identifier: GPL-3.0-or-later
#include "interop/peer/PtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kavrim::interop {
namespace {

// Opens a pseudo-terminal with a non-blocking master and a slave that is already open in raw mode,
// and writes whole buffers to non-blocking descriptors. Open fills the pair step by step, so an
// early return leaves the destructor to close whatever was opened by then. WriteAll goes on after
// short writes and waits in poll when there is no room, for at most this many milliseconds a wait.
constexpr int kWriteRoomLimitMs = 5000;

// Reads errno, so it has to run right after the failing step, before another call can overwrite
// the cause.
std::string Failure(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

}  // namespace

std::unique_ptr<PtyPair> PtyPair::Open(std::string* error) {
    std::unique_ptr<PtyPair> pair(new PtyPair());
    pair->master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pair->master_ < 0) {
        *error = Failure("posix_openpt");
        return nullptr;
    }
    char name[128] = {};
    if (::grantpt(pair->master_) != 0 || ::unlockpt(pair->master_) != 0 ||
        ::ptsname_r(pair->master_, name, sizeof name) != 0) {
        *error = Failure("preparing the pseudo-terminal");
        return nullptr;
    }
    pair->slavePath_ = name;
    pair->heldSlave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (pair->heldSlave_ < 0 || ::tcgetattr(pair->heldSlave_, &tio) != 0) {
        *error = Failure("opening the slave side");
        return nullptr;
    }
    ::cfmakeraw(&tio);
    const int flags = ::fcntl(pair->master_, F_GETFL);
    if (::tcsetattr(pair->heldSlave_, TCSANOW, &tio) != 0 || flags < 0 ||
        ::fcntl(pair->master_, F_SETFL, flags | O_NONBLOCK) != 0) {
        *error = Failure("setting the pseudo-terminal modes");
        return nullptr;
    }
    return pair;
}

PtyPair::~PtyPair() {
    if (heldSlave_ >= 0) {
        ::close(heldSlave_);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t count) {
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(fd, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            // The limit holds for one wait, not for the whole call: each time room appears, the
            // next wait starts afresh. On failure a first part of the bytes may already be out.
            if (::poll(&p, 1, kWriteRoomLimitMs) <= 0) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace kavrim::interop
