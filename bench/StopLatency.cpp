// SPDX-License-Identifier: GPL-3.0-or-later
// How long StopOperation() blocks the window thread while the worker waits on a detector that
// does not answer: (a) a TCP detector that takes the connection and stays silent, (b) an address
// whose connects are never answered. The worker runs ReadDeviceParameters, whose first step (the
// identification, with retry) meets the silence; the stop comes at a different moment of the
// exchange each round. Each figure is the stop's duration as a ratio to the 100 ms a stop may
// take. Reports; does not judge: the exit code is 0 whatever the figures.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "BenchLayout.h"
#include "Median.h"
#include "ParseCount.h"
#include "RoundRatios.h"
#include "core/engine/Engine.h"
#include "core/engine/QueueMessagePoster.h"

namespace {

using namespace kavrim;
using Clock = std::chrono::steady_clock;

constexpr double kTargetMs = 100;
constexpr std::uint32_t kLoopback = 0x7F000001;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A listening socket on a free loopback port. With `answerConnects` false its accept queue is
// filled at once and never taken from, so the system drops every further connect's SYN: a
// detector whose address does not answer. Otherwise a thread accepts every connection and
// reads what arrives without ever answering: a silent detector.
class Listener {
  public:
    explicit Listener(bool answerConnects) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, answerConnects ? 16 : 0) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        if (answerConnects) {
            thread_ = std::thread([this] { AcceptAndSwallow(); });
        } else {
            // One connection that nobody accepts fills a backlog of 0.
            filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                port_ = 0;
            }
        }
    }
    ~Listener() {
        stop_ = true;
        if (fd_ >= 0) {
            shutdown(fd_, SHUT_RDWR);
        }
        if (thread_.joinable()) {
            thread_.join();
        }
        for (const int fd : {fd_, filler_}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::uint16_t Port() const { return port_; }

  private:
    void AcceptAndSwallow() {
        std::vector<int> clients;
        while (!stop_) {
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) {
                break;
            }
            clients.push_back(client);
            std::thread([client] {
                char sink[512];
                while (read(client, sink, sizeof sink) > 0) {
                }
            }).detach();
        }
        for (const int client : clients) {
            shutdown(client, SHUT_RDWR);
        }
    }

    int fd_ = -1;
    int filler_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Options {
    int rounds = 7;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i += 2) {
        long rounds = 0;
        if (i + 1 < argc && std::strcmp(argv[i], "--rounds") == 0 &&
            bench::ParseCount(argv[i + 1], 1, 100, rounds)) {
            options.rounds = static_cast<int>(rounds);
            continue;
        }
        std::fprintf(stderr, "usage: bench_stop_latency [--rounds N]   (default 7)\n");
        return false;
    }
    return true;
}

// One stop: the read starts, the stop comes `delayMs` later; the stop's duration in ms.
double TimeOneStop(std::uint16_t port, double delayMs) {
    QueueMessagePoster poster;
    Engine engine(&poster);
    LinkSettings link;
    link.type = LinkSettings::kTcp;
    link.ipv4 = kLoopback;
    link.tcpPort = port;
    engine.SetLinkSettings(link);
    engine.SetState(kEngineIdle);
    if (!engine.ReadDeviceParameters()) {
        return -1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
    const Clock::time_point start = Clock::now();
    engine.StopOperation();
    const double stopMs = MsSince(start);
    engine.CloseLink();
    return stopMs;
}

// The delay of each round, spread over the first seconds of the exchange: the pause before a
// read, the reads of an attempt, the pause after it, the connect.
double DelayOfRound(int round) {
    return 150 + 370.0 * round;
}

kavrim::bench::RoundRatios RunCase(const char* name, bool answerConnects, int rounds) {
    std::printf("%s\n%-6s %10s %10s %14s\n", name, "round", "delay [ms]", "stop [ms]",
                "stop / 100 ms");
    kavrim::bench::RoundRatios ratios;
    for (int round = 0; round < rounds; ++round) {
        const Listener listener(answerConnects);
        if (listener.Port() == 0) {
            std::printf("  warning: no listener: %s\n", std::strerror(errno));
            return ratios;
        }
        const double delay = DelayOfRound(round);
        const double stopMs = TimeOneStop(listener.Port(), delay);
        if (stopMs < 0) {
            std::printf("  warning: round %d: the engine did not start the read\n", round + 1);
            continue;
        }
        ratios.Add(stopMs / kTargetMs);
        std::printf("%-6d %10.0f %10.1f %14.3f\n", round + 1, delay, stopMs, ratios.wall.back());
    }
    std::printf("%-6s %10s %10s %14.3f\n\n", "median", "", "",
                ratios.wall.empty() ? 0 : bench::Median(ratios.wall));
    return ratios;
}

}  // namespace

int main(int argc, char** argv) {
    kavrim::bench::StartBenchmark("bench_stop_latency", argc, argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 1;
    }
    std::printf(
        "StopOperation() during ReadDeviceParameters against a detector that does not answer;\n"
        "fixed pacing, TCP on loopback; the stop comes later in the exchange each round\n\n");
    const kavrim::bench::RoundRatios silent =
        RunCase("(a) silent TCP detector (connects, never answers)", true, options.rounds);
    const kavrim::bench::RoundRatios unanswered =
        RunCase("(b) connects never answered (SYNs dropped)", false, options.rounds);
    silent.Print("bench_stop_latency", "stop/100 ms, silent detector", "< 1");
    unanswered.Print("bench_stop_latency", "stop/100 ms, unanswered connects", "< 1");
    return 0;
}
