// SPDX-License-Identifier: GPL-3.0-or-later
#include "interop/peer/RawCapturePeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/modbus/ModbusFrame.h"

namespace kavrim::interop {
namespace {

// Runs a Modbus server on one thread that cuts incoming bytes into request frames, queues them for
// the test and answers with an exception. Serve polls and reads, then hands new bytes to
// TakeCompleteFrames, which asks CompleteFrameLength where a frame ends and ExceptionAnswer what
// to send back. The frame queue is shared with callers of TakeFrame under framesMutex_. The
// streams have no lock, so both Start functions finish filling the peer before they launch the
// thread.
constexpr std::size_t kMbapLength = 6;  // the MBAP bytes before the unit identifier
constexpr std::uint8_t kIllegalDataAddress = 2;

std::string Failure(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

}  // namespace

std::unique_ptr<RawCapturePeer> RawCapturePeer::StartTcp(std::string* error) {
    std::unique_ptr<RawCapturePeer> peer(new RawCapturePeer(true));
    peer->listenSocket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves the port at 0, so the system picks a free one. getsockname then
    // writes the chosen port into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (peer->listenSocket_ < 0 ||
        ::bind(peer->listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(peer->listenSocket_, 8) != 0 ||
        ::getsockname(peer->listenSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        *error = Failure("listening");
        return nullptr;
    }
    peer->port_ = ntohs(address.sin_port);
    peer->thread_ = std::thread([p = peer.get()] { p->Serve(); });
    return peer;
}

std::unique_ptr<RawCapturePeer> RawCapturePeer::StartRtu(int ports, std::string* error) {
    std::unique_ptr<RawCapturePeer> peer(new RawCapturePeer(false));
    for (int i = 0; i < ports; ++i) {
        auto pty = PtyPair::Open(error);
        if (!pty) {
            return nullptr;
        }
        // Not owned, because the PtyPair closes its master itself; marking it owned would close
        // the descriptor twice.
        peer->streams_.push_back({pty->MasterFd(), false, {}});
        peer->ptys_.push_back(std::move(pty));
    }
    peer->thread_ = std::thread([p = peer.get()] { p->Serve(); });
    return peer;
}

RawCapturePeer::~RawCapturePeer() {
    // The thread has to end before the descriptors it polls are closed. A peer whose start failed
    // has no thread, hence the joinable check.
    stop_.Wake();
    if (thread_.joinable()) {
        thread_.join();
    }
    for (const Stream& stream : streams_) {
        if (stream.owned) {
            ::close(stream.fd);
        }
    }
    if (listenSocket_ >= 0) {
        ::close(listenSocket_);
    }
}

bool RawCapturePeer::TakeFrame(Frame& frame, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(framesMutex_);
    // The predicate returns at once when a frame is already queued, and goes back to waiting after
    // a spurious wake-up.
    if (!frameArrived_.wait_for(lock, limit, [this] { return !frames_.empty(); })) {
        return false;
    }
    frame = std::move(frames_.front());
    frames_.pop_front();
    return true;
}

// Returns 0 for "not complete yet", which makes the caller keep the bytes and wait for more.
std::size_t RawCapturePeer::CompleteFrameLength(const Frame& bytes) const {
    std::size_t length = 0;
    if (tcp_) {
        if (bytes.size() < kMbapLength) {
            return 0;
        }
        // The MBAP length field is big-endian and counts what follows it, unit identifier
        // included. Bytes 00 06 give 6 + 6 = 12, the size of a plain read request.
        length = kMbapLength + (static_cast<std::size_t>(bytes[4]) << 8 | bytes[5]);
    } else {
        // unit, function, address, then count or value and the CRC; function 16 adds a byte
        // count and that many data bytes.
        if (bytes.size() < 2) {
            return 0;
        }
        length = 8;
        if (bytes[1] == modbus::kWriteMultipleRegisters) {
            if (bytes.size() < 7) {
                return 0;
            }
            // Seven bytes up to the byte count, the data, and two of CRC: two registers give a
            // count of 4 and a frame of 13 bytes.
            length = 9 + static_cast<std::size_t>(bytes[6]);
        }
    }
    return bytes.size() >= length ? length : 0;
}

RawCapturePeer::Frame RawCapturePeer::ExceptionAnswer(const Frame& request) const {
    if (tcp_) {
        // The transaction identifier is echoed so that the client can match the answer. The length
        // 3 covers the unit, the function with its top bit set (3 becomes 0x83) and the exception
        // code.
        return {request[0],
                request[1],
                0,
                0,
                0,
                3,
                request[6],
                static_cast<std::uint8_t>(request[7] | 0x80),
                kIllegalDataAddress};
    }
    Frame answer = {request[0], static_cast<std::uint8_t>(request[1] | 0x80), kIllegalDataAddress};
    const std::uint16_t crc = modbus::Crc16(answer.data(), answer.size());
    // Modbus RTU sends the CRC low byte first.
    answer.push_back(static_cast<std::uint8_t>(crc));
    answer.push_back(static_cast<std::uint8_t>(crc >> 8));
    return answer;
}

void RawCapturePeer::TakeCompleteFrames(Stream& stream) {
    for (;;) {
        const std::size_t length = CompleteFrameLength(stream.pending);
        if (length == 0) {
            return;
        }
        Frame frame(stream.pending.begin(), stream.pending.begin() + static_cast<long>(length));
        stream.pending.erase(stream.pending.begin(),
                             stream.pending.begin() + static_cast<long>(length));
        // Built before the frame is moved into the queue, since it needs the request's bytes.
        const Frame answer = ExceptionAnswer(frame);
        {
            std::lock_guard<std::mutex> lock(framesMutex_);
            frames_.push_back(std::move(frame));
        }
        frameArrived_.notify_all();
        // Sent after the frame is queued, so a client that has its answer knows the frame can
        // already be taken.
        WriteAll(stream.fd, answer.data(), answer.size());
    }
}

void RawCapturePeer::Serve() {
    for (;;) {
        // Rebuilt each round, because accepting and closing change the streams. Over RTU
        // listenSocket_ stays -1, and poll skips negative descriptors, so entry 1 then never
        // fires; a closed stream is skipped the same way.
        std::vector<pollfd> fds = {{stop_.ReadFd(), POLLIN, 0}, {listenSocket_, POLLIN, 0}};
        for (const Stream& stream : streams_) {
            fds.push_back({stream.fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents != 0) {
            const int client =
                ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client >= 0) {
                streams_.push_back({client, true, {}});
            }
        }
        const std::size_t polled = fds.size() - 2;  // accept may have added a stream
        // Stream i sits at entry i + 2, behind the stop pipe and the listening socket.
        for (std::size_t i = 0; i < polled; ++i) {
            if (fds[i + 2].revents == 0) {
                continue;
            }
            Stream& stream = streams_[i];
            std::uint8_t buffer[512];
            const ssize_t n = ::read(stream.fd, buffer, sizeof buffer);
            if (n > 0) {
                stream.pending.insert(stream.pending.end(), buffer, buffer + n);
                TakeCompleteFrames(stream);
            } else if (stream.owned && (n == 0 || (errno != EAGAIN && errno != EINTR))) {
                ::close(stream.fd);  // the client went away; its slot stays, never polled again
                stream.fd = -1;
                stream.owned = false;
            }
        }
    }
}

}  // namespace kavrim::interop
