// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transport/ModbusComConnector.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace kavrim {
namespace {

constexpr int kInterByteSilenceMs = 2;
constexpr int kMsPerRequestedByte = 1;
constexpr std::int64_t kWriteTimeoutMs = 1000;
// How often a write that waits for room looks at the stop event.
constexpr std::int64_t kStopSliceMs = 20;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// poll() for input, retrying on signals; true when readable.
bool PollReadable(int fd, std::int64_t timeoutMs) {
    const std::int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const std::int64_t left = deadline - NowMs();
        const int rc = poll(&p, 1, static_cast<int>(left < 0 ? 0 : left));
        if (rc > 0) {
            return true;
        }
        if (rc == 0 || errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

ModbusComConnector::~ModbusComConnector() {
    Close();
}

std::string ModbusComConnector::DevicePathForPort(int port) {
    if (port < 1) {
        return {};
    }
    return "/dev/ttyS" + std::to_string(port - 1);
}

bool ModbusComConnector::Open(const std::string& devicePath) {
    if (IsOpen() || devicePath.empty()) {
        return false;
    }
    fd_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        fd_ = -1;
        return false;
    }
    if (!Configure()) {
        const int reason = errno;  // what went wrong, not what closing did
        Close();
        errno = reason;
        return false;
    }
    return true;
}

bool ModbusComConnector::Configure() {
    if (!isatty(fd_)) {
        return false;
    }
    // Nobody else may open the port while we hold it.
    if (ioctl(fd_, TIOCEXCL) != 0) {
        return false;
    }
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) {
        return false;
    }
    cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VSTART] = 0;
    tio.c_cc[VSTOP] = 0;
    if (cfsetispeed(&tio, B115200) != 0 || cfsetospeed(&tio, B115200) != 0) {
        return false;
    }
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
        return false;
    }
    // DTR and RTS on. A pseudo-terminal has no modem lines and says so; that is not a failure.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (ioctl(fd_, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL) {
        return false;
    }
    return tcflush(fd_, TCIOFLUSH) == 0;
}

void ModbusComConnector::Close() {
    if (fd_ >= 0) {
        // Give up exclusivity first: the device may stay open elsewhere (a pseudo-terminal's
        // owner keeps it), and the next open must not find it still locked.
        ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
}

bool ModbusComConnector::Write(std::uint8_t, const std::uint8_t* bytes, std::size_t count) {
    if (!IsOpen()) {
        return false;
    }
    // The port is non-blocking; wait for room rather than report a short write.
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(fd_, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A port that takes nothing for a second is broken; a stop ends the wait sooner.
            if (!WaitWritable()) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

bool ModbusComConnector::Read(std::uint8_t, std::uint8_t* buffer, std::size_t capacity,
                              std::size_t& received) {
    received = 0;
    if (!IsOpen()) {
        return false;
    }
    if (capacity == 0) {
        return true;
    }
    const std::int64_t deadline =
        NowMs() + static_cast<std::int64_t>(capacity) * kMsPerRequestedByte;
    while (received < capacity) {
        const std::int64_t left = deadline - NowMs();
        if (left <= 0 && received == 0) {
            break;
        }
        // Before and after the first byte alike, only for line silence: the 100 ms before the
        // read were the wait for the answer, and the stated cost of an unanswered attempt
        // (six reads 100 ms apart, then 500 ms) holds only if a read adds nothing to it.
        const std::int64_t wait = std::min<std::int64_t>(kInterByteSilenceMs, left < 0 ? 0 : left);
        if (!PollReadable(fd_, wait)) {
            break;
        }
        const ssize_t n = ::read(fd_, buffer + received, capacity - received);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            // A hang-up (the device went away), or an error such as the EIO of a
            // pseudo-terminal whose other side closed.
            return false;
        } else if (errno != EINTR) {
            break;  // nothing more for now
        }
    }
    return true;
}

bool ModbusComConnector::ReadArrived(std::uint8_t, std::uint8_t* buffer, std::size_t capacity,
                                     std::size_t& received) {
    received = 0;
    if (!IsOpen()) {
        return false;
    }
    // The port reads 0 when nothing is there: only what poll says is readable now is read.
    while (received < capacity && PollReadable(fd_, 0)) {
        const ssize_t n = ::read(fd_, buffer + received, capacity - received);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            // Readable and nothing: a hang-up (the device went away); or an error such as the
            // EIO of a pseudo-terminal whose other side closed.
            return false;
        } else if (errno != EINTR) {
            break;  // nothing more for now
        }
    }
    return true;
}

bool ModbusComConnector::WaitWritable() const {
    const std::int64_t deadline = NowMs() + kWriteTimeoutMs;
    for (;;) {
        if (StopRequested()) {
            return false;
        }
        const std::int64_t left = deadline - NowMs();
        if (left <= 0) {
            return false;
        }
        pollfd p{fd_, POLLOUT, 0};
        const int rc = poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, kStopSliceMs)));
        if (rc > 0) {
            return true;
        }
        if (rc < 0 && errno != EINTR) {
            return false;
        }
    }
}

void ModbusComConnector::PurgeInput() {
    if (IsOpen()) {
        tcflush(fd_, TCIFLUSH);
    }
}

ReadableWait ModbusComConnector::WaitReadable(std::uint8_t, std::int64_t timeoutMs) {
    if (!IsOpen()) {
        return ReadableWait::kUnsupported;
    }
    return PollReadable(fd_, timeoutMs) ? ReadableWait::kReadable : ReadableWait::kTimedOut;
}

}  // namespace kavrim
