// SPDX-License-Identifier: GPL-3.0-or-later
// The real kavrim-setup started against the real stand-in detector.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "core/base/Version.h"
#include "support/ChildProcess.h"
#include "support/SimProcess.h"
#include "support/TemporaryFolder.h"
#include "ui/PageTest.h"

namespace kavrim::ui {
namespace {

// Counts occurrences of the text in the whole trace, so a trace holding three such requests gives
// 3 and an empty one gives 0.
int PollingReads(const std::string& trace) {
    // The environment block is read once per poll, and only by the polling loop.
    int count = 0;
    for (std::size_t at = trace.find("\"address\":4864"); at != std::string::npos;
         at = trace.find("\"address\":4864", at + 1)) {
        ++count;
    }
    return count;
}

// Stands between the program and the detector on loopback and notes whether the program's end of
// the link was closed while the program still ran: by the program itself, not by the system
// cleaning up after it.
class LinkWatch {
  public:
    explicit LinkWatch(std::uint16_t detectorPort) : detectorPort_(detectorPort) {
        // The port is left at zero, so bind lets the system pick a free one and getsockname
        // reports which. Because the socket already listens before the program starts, a
        // connection made before Relay runs waits in the backlog instead of being refused.
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "no listener";
        }
        port_ = ntohs(address.sin_port);
    }
    ~LinkWatch() {
        // The flag goes up before the join, or Relay would loop forever. Its polls time out after
        // 20 ms, so it sees the flag soon. The descriptors are closed only after the join because
        // the thread still uses them.
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        for (const int fd : {listener_, pidfd_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    std::uint16_t Port() const { return port_; }
    // Starts relaying, for the program `pid`.
    void Watch(pid_t pid) {
        // Opened before the thread starts, since Relay reads pidfd_ without a lock. A pidfd stays
        // bound to this one process even if its number is used again.
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        thread_ = std::thread([this] { Relay(); });
    }
    // The program's end closed (in order or reset) while the program still ran.
    bool ClosedByTheProgram() const { return runningAtClose_; }
    bool Closed() const { return closed_; }

  private:
    static int ConnectTo(std::uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    bool ProgramRunning() const {
        pollfd exited{pidfd_, POLLIN, 0};
        return ::poll(&exited, 1, 0) == 0;  // readable once the program has ended
    }

    // One connection at a time, as the program keeps one link.
    void Relay() {
        int program = -1;
        int detector = -1;
        while (!stop_) {
            if (program < 0) {
                // The short timeout keeps stop_ checked while no program is connected.
                pollfd waiting{listener_, POLLIN, 0};
                if (::poll(&waiting, 1, 20) == 1) {
                    program = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                    detector = ConnectTo(detectorPort_);
                }
                continue;
            }
            // Index 0 is the program and 1 the detector, so 1 - i below is the opposite end.
            pollfd ends[2] = {{program, POLLIN, 0}, {detector, POLLIN, 0}};
            if (::poll(ends, 2, 20) <= 0) {
                continue;
            }
            char bytes[4096];
            for (int i = 0; i < 2; ++i) {
                // Hang-ups and errors are let through too, so that recv reports them: 0 for an
                // orderly close, -1 for a reset. Both end the connection below.
                if ((ends[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                const ssize_t got = ::recv(ends[i].fd, bytes, sizeof bytes, 0);
                if (got > 0) {
                    // MSG_NOSIGNAL keeps a write to an end that has already gone from killing the
                    // test program with SIGPIPE.
                    [[maybe_unused]] const ssize_t sent =
                        ::send(ends[1 - i].fd, bytes, static_cast<std::size_t>(got), MSG_NOSIGNAL);
                    continue;
                }
                // A close by the detector also drops the pair, but leaves both flags as they are.
                if (i == 0) {
                    // Stored before closed_, so a test that has seen Closed() reads a verdict
                    // already made.
                    runningAtClose_ = ProgramRunning();
                    closed_ = true;
                }
                ::close(program);
                ::close(detector);
                // With both at -1 the loop goes back to accepting, so a program that reconnects is
                // relayed again.
                program = detector = -1;
                // Both descriptors are closed now, so the other entry of ends must not be read.
                break;
            }
        }
        for (const int fd : {program, detector}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    std::uint16_t detectorPort_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int pidfd_ = -1;
    std::thread thread_;
    // These three flags are shared between the test's thread and the relay thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::atomic<bool> closed_{false};
    std::atomic<bool> runningAtClose_{false};
};

TEST(SetupProcess, PollsFromTheStartAndClosesTheLinkBeforeItEnds) {
    kavrim::test::TemporaryFolder folder("kavrim-setup-process");
    const std::string trace = folder.File("trace.jsonl");
    kavrim::test::SimProcess sim({"--tcp-port", "0", "--trace", trace, "--seed", "1"});
    ASSERT_TRUE(sim.Started()) << sim.Error();
    LinkWatch watch(sim.TcpPort());
    const auto configHome = folder.Path() / "config";
    std::filesystem::create_directories(configHome / "Kavrim");
    const auto linkTrace = folder.Path() / "link.trace";
    std::ofstream(configHome / "Kavrim" / "kavrim-setup.ini")
        << "[Connection]\nType=1\nIP=2130706433\nIpPort=" << watch.Port() << "\n"
        << "[Diagnostics]\nTraceFile=" << linkTrace.string() << "\n";
    const auto stateHome = folder.Path() / "state";

    kavrim::test::ChildProcess setup(
        KAVRIM_SETUP_PATH, {},
        {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + configHome.string(),
         "XDG_STATE_HOME=" + stateHome.string(), "XDG_RUNTIME_DIR=" + folder.Path().string(),
         "XDG_DATA_HOME=" + (folder.Path() / "data").string()});
    ASSERT_TRUE(setup.Running());
    watch.Watch(setup.Pid());
    EXPECT_TRUE(
        test::WaitUntil([&] { return PollingReads(kavrim::test::ReadFile(trace)) >= 2; }, 20'000))
        << kavrim::test::ReadFile(trace);

    setup.Signal(SIGTERM);
    const kavrim::test::ProgramRun run = setup.Wait(10'000);
    EXPECT_EQ(run.exitCode, 0) << run.err;  // ended by its close sequence, not by the signal
    EXPECT_TRUE(test::WaitUntil([&] { return watch.Closed(); }));
    EXPECT_TRUE(watch.ClosedByTheProgram());

    // The support log in the user's state folder, and the link trace the settings asked for.
    const std::string log = kavrim::test::ReadFile(stateHome / "Kavrim" / "kavrim-setup.log");
    EXPECT_NE(log.find("info: kavrim-setup " + std::string(ProductVersionText()) + " started"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("info: connected to 127.0.0.1:" + std::to_string(watch.Port())),
              std::string::npos)
        << log;
    EXPECT_NE(kavrim::test::ReadFile(linkTrace).find(" -> TCP  "), std::string::npos);
}

}  // namespace
}  // namespace kavrim::ui
