// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/SimServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace kavrim::sim {
namespace {

// Serves one detector over TCP and a pseudo-terminal from the thread that calls Run(). Open() must
// succeed first, as it creates the descriptors that the loop polls. Each round waits for input or
// the next due time, takes new connections, turns received bytes into items that the responder
// answers, queues the replies on their link and flushes what is due. Other threads meet the loop
// in two places: detectorMutex_, held for each answer and for WithDetector(), and the stop flag
// with its wake-up pipe.
constexpr int kListenBacklog = 16;

// Adds O_NONBLOCK to the flags already set, then close-on-exec. The accept and drain loops below
// end on EAGAIN; on a blocking descriptor they would hang the one serving thread.
bool MakeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

// The steady clock does not jump when the system time is set, so due times computed from it stay
// valid.
std::int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// responder_ is built from the members detector_ and faults_, so both must stay declared before
// it. If pipe() fails, both ends stay -1 and Open() refuses to go on.
SimServer::SimServer(SimDetector& detector, FaultOptions faults, RequestTrace& trace)
    : detector_(detector), faults_(faults), responder_(detector_, faults_, trace) {
    int fds[2];
    if (pipe(fds) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
        MakeNonBlocking(wakeRead_);
        MakeNonBlocking(wakeWrite_);
    }
}

// Run() must have returned by now. The links go while pty_ is still open, since members are
// destroyed after this body.
SimServer::~SimServer() {
    connections_.clear();
    ptyLink_.reset();
    for (const int fd : {listener_, wakeRead_, wakeWrite_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Stops at the first failure; whatever was opened before it stays in the members until the
// destructor.
bool SimServer::Open(const ServeOptions& options, std::string& error) {
    if (wakeRead_ < 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Set before OpenListener(), which picks the address family by it and names TcpHost() in its
    // errors.
    ipv6_ = options.ipv6;
    if (options.tcp && !OpenListener(options.tcpPort, error)) {
        return false;
    }
    if (options.pty) {
        if (!pty_.Open(error)) {
            return false;
        }
        ptyLink_ =
            std::make_unique<LinkChannel>(pty_.MasterFd(), LinkKind::kPty, false, options.ptyPace);
    }
    return true;
}

bool SimServer::OpenListener(std::uint16_t port, std::string& error) {
    // Reads errno, so it must be called straight after the step that failed.
    const auto fail = [&](const char* step) {
        error = std::string("tcp ") + TcpHost() + ":" + std::to_string(port) + ": " + step + ": " +
                std::strerror(errno);
        return false;
    };
    listener_ = socket(ipv6_ ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) {
        return fail("socket");
    }
    const int on = 1;
    // Lets a restarted server bind a fixed port while old connections on it are still in
    // TIME_WAIT.
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage address{};
    socklen_t length = 0;
    if (ipv6_) {
        sockaddr_in6 loopback{};
        loopback.sin6_family = AF_INET6;
        loopback.sin6_port = htons(port);
        loopback.sin6_addr = in6addr_loopback;
        std::memcpy(&address, &loopback, sizeof loopback);
        length = sizeof loopback;
    } else {
        sockaddr_in loopback{};
        loopback.sin_family = AF_INET;
        loopback.sin_port = htons(port);
        loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::memcpy(&address, &loopback, sizeof loopback);
        length = sizeof loopback;
    }
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        return fail("bind");
    }
    if (listen(listener_, kListenBacklog) != 0) {
        return fail("listen");
    }
    // A client may give up between the poll and the accept; a blocking accept() would then wait
    // for the next one.
    if (!MakeNonBlocking(listener_)) {
        return fail("fcntl");
    }
    // getsockname() takes the buffer's size in and gives the address's size out, so length is
    // reset to the full buffer. This is how port 0 becomes the real port number.
    length = sizeof address;
    if (getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return fail("getsockname");
    }
    if (ipv6_) {
        sockaddr_in6 bound{};
        std::memcpy(&bound, &address, sizeof bound);
        tcpPort_ = ntohs(bound.sin6_port);
    } else {
        sockaddr_in bound{};
        std::memcpy(&bound, &address, sizeof bound);
        tcpPort_ = ntohs(bound.sin_port);
    }
    return true;
}

void SimServer::Stop() {
    // The flag is set before the byte is written, so a loop woken by the byte sees it. Nothing
    // clears the flag: a later Run() returns at once.
    stopRequested_.store(true);
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);
    }
}

void SimServer::WithDetector(const std::function<void(SimDetector&)>& action) {
    // Answers wait while the action runs. The action must not call WithDetector() again, because
    // the mutex is not recursive.
    const std::lock_guard lock(detectorMutex_);
    action(detector_);
}

void SimServer::AcceptConnections() {
    for (;;) {
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0) {
            return;  // EAGAIN: all taken; anything else: the next poll tries again
        }
        // With 64 connections open, the 65th is accepted and closed; left in the backlog it would
        // keep the listener readable and the loop spinning.
        if (connections_.size() >= kMaxConnections || !MakeNonBlocking(fd)) {
            ::close(fd);
            continue;
        }
        const int on = 1;
        // Without this, small writes such as the second half of a split answer could be held back
        // and merged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        connections_.push_back(std::make_unique<LinkChannel>(fd, LinkKind::kTcp, true));
    }
}

void SimServer::Serve(LinkChannel& link, std::int64_t nowUs) {
    std::vector<InboundItem> items;
    if (!link.Receive(items, nowUs)) {
        link.MarkBroken();
        return;
    }
    const std::uint32_t gapMs = faults_.Options().splitAnswersMs;
    for (const InboundItem& item : items) {
        if (link.IsClosing()) {
            break;  // requests behind the one that closed the connection are not answered
        }
        Reply reply;
        {
            // Locked for one item at a time, so WithDetector() can get in between two requests of
            // the same batch.
            const std::lock_guard lock(detectorMutex_);
            reply = responder_.Respond(item, link.Kind(), link.Requests());
        }
        link.Queue(item, reply, gapMs, nowUs);
        if (reply.closeAfter) {
            link.CloseAfterQueue();
        }
    }
}

std::optional<std::int64_t> SimServer::PollTimeoutUs(std::int64_t nowUs) const {
    std::optional<std::int64_t> next;
    const auto consider = [&](const LinkChannel& link) {
        const std::optional<std::int64_t> due = link.NextDueUs(nowUs);
        if (due && (!next || *due < *next)) {
            next = due;
        }
    };
    if (ptyLink_) {
        consider(*ptyLink_);
    }
    for (const auto& connection : connections_) {
        consider(*connection);
    }
    if (!next) {
        return std::nullopt;
    }
    // With now at 1000 and links due at 1500 and 1200 this gives 200; a time already past gives 0,
    // a poll that does not wait.
    return std::max<std::int64_t>(0, *next - nowUs);
}

void SimServer::Run() {
    std::vector<pollfd> fds;
    std::vector<LinkChannel*> polled;  // the link behind fds[i], null for the pipe and listener
    while (!stopRequested_.load()) {
        std::int64_t now = NowUs();
        fds.clear();
        polled.clear();
        fds.push_back({wakeRead_, POLLIN, 0});
        polled.push_back(nullptr);
        if (listener_ >= 0) {
            fds.push_back({listener_, POLLIN, 0});
            polled.push_back(nullptr);
        }
        const auto add = [&](LinkChannel& link) {
            // POLLOUT is asked for only with due bytes: an idle socket is nearly always writable
            // and would end each wait at once.
            short events = link.IsClosing() ? 0 : POLLIN;
            if (link.HasDueBytes(now)) {
                events |= POLLOUT;
            }
            fds.push_back({link.Fd(), events, 0});
            polled.push_back(&link);
        };
        if (ptyLink_) {
            add(*ptyLink_);
        }
        for (const auto& connection : connections_) {
            add(*connection);
        }
        // Microseconds: a paced serial answer is timed to the byte.
        const std::optional<std::int64_t> timeoutUs = PollTimeoutUs(now);
        timespec timeout{};
        // 2,500,000 us becomes 2 s and 500,000,000 ns. Without a due time ppoll() gets a null
        // timeout and waits for an event.
        if (timeoutUs) {
            timeout.tv_sec = static_cast<time_t>(*timeoutUs / 1'000'000);
            timeout.tv_nsec = static_cast<long>(*timeoutUs % 1'000'000 * 1000);
        }
        const int ready = ppoll(fds.data(), fds.size(), timeoutUs ? &timeout : nullptr, nullptr);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        // Read again, as the wait may have lasted long enough for more bytes to fall due.
        now = NowUs();
        if (fds[0].revents != 0) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (listener_ >= 0 && (fds[1].revents & POLLIN) != 0) {
            AcceptConnections();
        }
        // Walks the polled list, so connections accepted just above wait for the next round. The
        // pointers stay valid because growing connections_ moves the unique_ptrs, not the links,
        // and erasing comes last.
        for (std::size_t i = 0; i < fds.size(); ++i) {
            LinkChannel* link = polled[i];
            if (link != nullptr && !link->IsClosing() &&
                (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                Serve(*link, now);
            }
        }
        // Everything due goes out, including replies just queued and halves whose gap ended.
        const auto flush = [&](LinkChannel& link) {
            if (link.IsFinished() || !link.Flush(now)) {
                return false;
            }
            return !link.IsFinished();
        };
        if (ptyLink_) {
            flush(*ptyLink_);
        }
        std::erase_if(connections_, [&](const std::unique_ptr<LinkChannel>& connection) {
            return !flush(*connection);
        });
    }
}

}  // namespace kavrim::sim
