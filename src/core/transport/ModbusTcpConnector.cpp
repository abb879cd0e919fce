// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transport/ModbusTcpConnector.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/base/Log.h"

namespace kavrim {
namespace {

// How often a connect or a send that waits looks at the stop event.
constexpr int kStopSliceMs = 20;

// Milliseconds on a monotonic clock, so a deadline built from them does not move when the wall
// clock is set. Only the difference between two readings means anything.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Runs on a new socket before it connects. The results are not checked, so a refused option does
// not stop the connect.
void SetTimeouts(int socket) {
    timeval tv{};
    tv.tv_sec = ModbusTcpConnector::kTimeoutMs / 1000;
    // The remainder below a whole second, in microseconds: 5000 ms gives 5 s and 0 µs, 1500 ms
    // would give 1 s and 500000 µs.
    tv.tv_usec = (ModbusTcpConnector::kTimeoutMs % 1000) * 1000;
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    // Without this, TCP may hold a small request back until earlier data has been acknowledged.
    const int noDelay = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
}

// True when the detector has closed its side, or the connection broke, while the link was idle.
// A send into such a socket still succeeds once and the request is lost, so the write connects
// again instead.
bool PeerHasGone(int socket) {
    // POLLIN is reported both for data and for the end of the stream, so readable alone settles
    // nothing; the peek at the end tells them apart.
    short events = POLLIN;
#ifdef POLLRDHUP
    events |= POLLRDHUP;
#endif
    pollfd p{socket, events, 0};
    int rc;
    do {
        // A time-out of 0 only asks for the present state, so the check adds no wait to a write.
        rc = ::poll(&p, 1, 0);
    } while (rc < 0 && errno == EINTR);
    // 0 means nothing has happened on the link. A failed poll also counts as "not gone"; the send
    // that follows then meets the error itself.
    if (rc <= 0) {
        return false;
    }
    if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        return true;
    }
#ifdef POLLRDHUP
    if ((p.revents & POLLRDHUP) != 0) {
        return true;
    }
#endif
    // Readable: a late answer (the attempt's purge drops it) or the end of the stream.
    char byte;
    // MSG_PEEK leaves the byte in the queue, so a late answer is still there for a purge or a
    // read. A result of 0 is the end of the stream; "nothing there" and an interruption are not
    // signs of a lost peer.
    const ssize_t n = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// The socket address of an endpoint; an IPv6 text that is not an address (or names an unknown
// interface after "%") gives false.
bool SocketAddress(const ModbusTcpConnector::Address& endpoint, std::uint16_t port,
                   sockaddr_storage& address, socklen_t& length) {
    if (endpoint.ipv6.empty()) {
        sockaddr_in ipv4{};
        ipv4.sin_family = AF_INET;
        ipv4.sin_port = htons(port);
        ipv4.sin_addr.s_addr = htonl(endpoint.ipv4);
        std::memcpy(&address, &ipv4, sizeof ipv4);
        length = sizeof ipv4;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET6;
    hints.ai_socktype = SOCK_STREAM;
    // Numeric only: no name is ever looked up, so this cannot wait for a name server. getaddrinfo
    // also turns the "%eth0" part into the scope of the address.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(endpoint.ipv6.c_str(), service.c_str(), &hints, &found) != 0 ||
        found == nullptr) {
        return false;
    }
    // Copied out before the list is freed, because found owns the memory behind ai_addr.
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    ::freeaddrinfo(found);
    return true;
}

}  // namespace

ModbusTcpConnector::~ModbusTcpConnector() {
    Close();
}

// The first registration of a unit stays: a second one returns true and changes nothing, even with
// another address. Units given the same address and port share one Endpoint, and so one socket.
bool ModbusTcpConnector::AddEndpointForUnit(std::uint8_t unit, const Address& address,
                                            std::uint16_t port) {
    if (byUnit_.count(unit) != 0) {
        return true;
    }
    Endpoint* found = nullptr;
    for (const auto& endpoint : endpoints_) {
        if (endpoint->address == address && endpoint->port == port) {
            found = endpoint.get();
            break;
        }
    }
    if (found == nullptr) {
        // Each Endpoint is allocated on its own, so the raw pointers in byUnit_ stay valid when
        // the vector grows.
        endpoints_.push_back(std::make_unique<Endpoint>(Endpoint{address, port, -1}));
        found = endpoints_.back().get();
    }
    byUnit_[unit] = found;
    return true;
}

// Falls back to the endpoint of unit 0; null when the unit has none and unit 0 is not registered
// either.
ModbusTcpConnector::Endpoint* ModbusTcpConnector::Lookup(std::uint8_t unit) const {
    auto it = byUnit_.find(unit);
    if (it == byUnit_.end()) {
        it = byUnit_.find(0);
    }
    return it == byUnit_.end() ? nullptr : it->second;
}

// Tells only whether a socket is held. A connection the detector has closed still counts until a
// write, a read or a purge notices it.
bool ModbusTcpConnector::IsConnected(std::uint8_t unit) const {
    const Endpoint* endpoint = Lookup(unit);
    return endpoint != nullptr && endpoint->socket >= 0;
}

// Does nothing when a socket is already held. On failure the endpoint keeps -1, so the next use
// starts over, and errno holds the reason.
bool ModbusTcpConnector::Connect(Endpoint& endpoint) {
    if (endpoint.socket >= 0) {
        return true;
    }
    sockaddr_storage address{};
    socklen_t addressLength = 0;
    if (!SocketAddress(endpoint.address, endpoint.port, address, addressLength)) {
        LogInfo("cannot connect to ", EndpointText(endpoint.address, endpoint.port),
                ": not an IPv6 address");
        errno = EINVAL;
        return false;
    }
    const int s = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) {
        return false;
    }
    SetTimeouts(s);
    // Without blocking, so that the wait for the detector's answer can look at the stop event.
    const int flags = fcntl(s, F_GETFL);
    // The old flags are kept so that they can be put back once the connection stands.
    bool connected = flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
    if (connected) {
        const int rc = ::connect(s, reinterpret_cast<const sockaddr*>(&address), addressLength);
        // In both cases the handshake goes on in the background. The socket becomes writable when
        // it ends, well or badly, and SO_ERROR then says which.
        if (rc != 0 && (errno == EINPROGRESS || errno == EINTR)) {
            int error = 0;
            socklen_t length = sizeof error;
            connected = WaitReady(s, POLLOUT) &&
                        getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            // getsockopt delivers the connect's error in a variable, so it is moved to errno for
            // the message below. If the wait gave up, error is still 0 and errno keeps ECANCELED
            // or ETIMEDOUT.
            if (!connected && error != 0) {
                errno = error;
            }
        } else {
            connected = rc == 0 || errno == EISCONN;
        }
    }
    if (!connected || fcntl(s, F_SETFL, flags) != 0) {
        // Saved first, because logging and closing may overwrite errno.
        const int reason = errno;
        LogInfo("cannot connect to ", EndpointText(endpoint.address, endpoint.port), ": ",
                std::strerror(reason));
        // A fresh socket at the next attempt: a failed connect leaves a socket that not every
        // system lets connect again.
        ::close(s);
        errno = reason;
        return false;
    }
    // Stored only now, so a socket of 0 or more means a completed connect to the other methods.
    endpoint.socket = s;
    LogInfo("connected to ", EndpointText(endpoint.address, endpoint.port));
    return true;
}

// Polls in slices of at most 20 ms up to the 5 s deadline, so a stop is noticed after about one
// slice. True can also mean an error on the socket, since poll reports those unasked; the caller
// learns of it from SO_ERROR or the next send.
bool ModbusTcpConnector::WaitReady(int socket, short events) const {
    const std::int64_t deadline = NowMs() + kTimeoutMs;
    for (;;) {
        if (StopRequested()) {
            errno = ECANCELED;
            return false;
        }
        const std::int64_t left = deadline - NowMs();
        if (left <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd p{socket, events, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, kStopSliceMs)));
        if (rc > 0) {
            return true;
        }
        if (rc < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Drops the socket but keeps the endpoint and its units registered; the -1 makes the next Write or
// Read connect again.
void ModbusTcpConnector::Teardown(Endpoint& endpoint) {
    if (endpoint.socket >= 0) {
        ::shutdown(endpoint.socket, SHUT_RDWR);
        ::close(endpoint.socket);
        endpoint.socket = -1;
    }
}

// Forgets the registrations as well: afterwards Lookup finds nothing, and Write and Read fail
// until endpoints are added again. Both containers are emptied together because byUnit_ points
// into endpoints_.
void ModbusTcpConnector::Close() {
    for (const auto& endpoint : endpoints_) {
        Teardown(*endpoint);
    }
    endpoints_.clear();
    byUnit_.clear();
}

bool ModbusTcpConnector::Write(std::uint8_t unit, const std::uint8_t* bytes, std::size_t count) {
    Endpoint* endpoint = Lookup(unit);
    if (endpoint != nullptr && endpoint->socket >= 0 && PeerHasGone(endpoint->socket)) {
        LogInfo("the detector at ", EndpointText(endpoint->address, endpoint->port),
                " has closed the connection; connecting again");
        Teardown(*endpoint);
    }
    if (endpoint == nullptr || !Connect(*endpoint)) {
        return false;
    }
    // A send may take only part: if 5 of 12 bytes go out, the next round sends 7 from bytes + 5.
    std::size_t sent = 0;
    while (sent < count) {
        // MSG_NOSIGNAL: a peer that has gone must be a failed write, not a SIGPIPE. Without
        // blocking: a detector that takes nothing in is waited for as long as a connect.
        const ssize_t n =
            ::send(endpoint->socket, bytes + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        const bool interrupted = n < 0 && errno == EINTR;
        const bool full = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        // An interrupted send is simply repeated, and a full buffer is waited for, with a new
        // deadline each time. After anything else the socket is dropped, since part of the request
        // may be out and the rest must not be left to a later write.
        if (!interrupted && !(full && WaitReady(endpoint->socket, POLLOUT))) {
            Teardown(*endpoint);
            return false;
        }
    }
    return true;
}

// One successful recv ends the read, so an answer may come in pieces and the caller has to collect
// them. An unconnected endpoint is connected first, which can wait.
bool ModbusTcpConnector::Read(std::uint8_t unit, std::uint8_t* buffer, std::size_t capacity,
                              std::size_t& received) {
    received = 0;
    Endpoint* endpoint = Lookup(unit);
    if (endpoint == nullptr || !Connect(*endpoint)) {
        return false;
    }
    if (capacity == 0) {
        return true;
    }
    for (;;) {
        const ssize_t n = ::recv(endpoint->socket, buffer, capacity, MSG_DONTWAIT);
        if (n > 0) {
            received = static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Nothing has arrived yet: success with received still 0, and the socket is kept.
            return true;
        }
        // 0 is an orderly close by the detector: nothing will ever arrive on this socket, so
        // the next attempt must connect again.
        LogInfo("the detector at ", EndpointText(endpoint->address, endpoint->port),
                n == 0 ? " closed the connection" : " broke the connection");
        Teardown(*endpoint);
        return false;
    }
}

std::string ModbusTcpConnector::EndpointText(const Address& address, std::uint16_t port) {
    if (!address.ipv6.empty()) {
        return "[" + address.ipv6 + "]:" + std::to_string(port);
    }
    return EndpointText(address.ipv4, port);
}

// The shift binds tighter than the mask: for 0xC0A80464, >> 16 gives 0xC0A8 and & 0xFF leaves
// 0xA8, which is 168.
std::string ModbusTcpConnector::EndpointText(std::uint32_t ipv4, std::uint16_t port) {
    return std::to_string(ipv4 >> 24) + "." + std::to_string(ipv4 >> 16 & 0xFF) + "." +
           std::to_string(ipv4 >> 8 & 0xFF) + "." + std::to_string(ipv4 & 0xFF) + ":" +
           std::to_string(port);
}

// Covers every endpoint, not one unit, and opens no connection: those without a socket are
// skipped.
void ModbusTcpConnector::PurgeInput() {
    std::uint8_t sink[512];
    for (const auto& endpoint : endpoints_) {
        while (endpoint->socket >= 0) {
            const ssize_t n = ::recv(endpoint->socket, sink, sizeof sink, MSG_DONTWAIT);
            if (n > 0 || (n < 0 && errno == EINTR)) {
                continue;
            }
            const bool drained = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            if (!drained) {
                Teardown(*endpoint);  // closed or broken: the next use connects again
            }
            break;
        }
    }
}

// Does not connect: without a socket there is nothing to wait on, and the caller gets
// kUnsupported.
ReadableWait ModbusTcpConnector::WaitReadable(std::uint8_t unit, std::int64_t timeoutMs) {
    const Endpoint* endpoint = Lookup(unit);
    if (endpoint == nullptr || endpoint->socket < 0) {
        return ReadableWait::kUnsupported;
    }
    pollfd p{endpoint->socket, POLLIN, 0};
    int rc;
    do {
        // A negative time-out would make poll wait without end, so it becomes 0.
        rc = ::poll(&p, 1, static_cast<int>(timeoutMs < 0 ? 0 : timeoutMs));
    } while (rc < 0 && errno == EINTR);
    // A hang-up or an error also counts as readable; the read that follows finds out which.
    return rc > 0 ? ReadableWait::kReadable : ReadableWait::kTimedOut;
}

}  // namespace kavrim
