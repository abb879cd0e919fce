// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/FaultInjector.h"
#include "sim/LinkChannel.h"
#include "sim/PseudoTerminal.h"
#include "sim/RequestTrace.h"
#include "sim/Responder.h"
#include "sim/SerialPace.h"
#include "sim/SimDetector.h"

namespace kavrim::sim {

struct ServeOptions {
    bool tcp = true;
    std::uint16_t tcpPort = 0;  // 0: any free port
    bool pty = false;
    SerialPace ptyPace;  // the pace of the pseudo-terminal's line
    bool ipv6 = false;   // TCP on [::1] instead of 127.0.0.1
};

// Serves one detector on 127.0.0.1 TCP (any number of connections) and on a pseudo-terminal,
// in one thread: a poll() loop over the listening socket, the connections, the pseudo-terminal
// and a wake-up pipe, with the due times of split answers and paced serial bytes as its timers.
class SimServer {
  public:
    // More connections than this are accepted and closed at once.
    static constexpr std::size_t kMaxConnections = 64;

    SimServer(SimDetector& detector, FaultOptions faults, RequestTrace& trace);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Opens the listening socket and the pseudo-terminal. On failure `error` says why.
    bool Open(const ServeOptions& options, std::string& error);
    // The bound port; 0 when TCP is not served.
    std::uint16_t TcpPort() const { return tcpPort_; }
    // "127.0.0.1" or "[::1]": where TCP is served.
    const char* TcpHost() const { return ipv6_ ? "[::1]" : "127.0.0.1"; }
    // The slave path for the tool; empty without a pseudo-terminal.
    const std::string& PtyPath() const { return pty_.SlavePath(); }

    // Serves until Stop().
    void Run();
    // From any thread, and from a signal handler: Run() returns soon after.
    void Stop();

    // Runs `action` on the detector while no request is being answered.
    void WithDetector(const std::function<void(SimDetector&)>& action);

  private:
    bool OpenListener(std::uint16_t port, std::string& error);
    void AcceptConnections();
    void Serve(LinkChannel& link, std::int64_t nowUs);
    // Until the next queued bytes fall due; nothing when no link has any.
    std::optional<std::int64_t> PollTimeoutUs(std::int64_t nowUs) const;

    SimDetector& detector_;
    FaultInjector faults_;
    Responder responder_;
    std::mutex detectorMutex_;

    int listener_ = -1;
    bool ipv6_ = false;
    std::uint16_t tcpPort_ = 0;
    PseudoTerminal pty_;
    std::unique_ptr<LinkChannel> ptyLink_;
    std::vector<std::unique_ptr<LinkChannel>> connections_;

    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stopRequested_{false};
};

}  // namespace kavrim::sim
