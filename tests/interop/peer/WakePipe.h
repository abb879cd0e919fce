// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace kavrim::interop {

// Wakes a thread that sleeps in poll(): the thread polls ReadFd() beside its own descriptors,
// and Wake() makes it readable for good.
class WakePipe {
  public:
    WakePipe() {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
            fds_[0] = fds_[1] = -1;
        }
    }
    ~WakePipe() {
        for (const int fd : fds_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    bool IsValid() const { return fds_[0] >= 0; }
    int ReadFd() const { return fds_[0]; }
    void Wake() const {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fds_[1], &byte, 1);
    }

  private:
    int fds_[2] = {-1, -1};
};

}  // namespace kavrim::interop
