// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kavrim::test {

// The real kavrim-sim program (KAVRIM_SIM_PATH), started with the given arguments. The
// constructor waits until it reports "ready" (at most kStartLimitMs) and takes the endpoints it
// printed; the destructor ends it with SIGTERM and waits for it.
class SimProcess {
  public:
    static constexpr int kStartLimitMs = 10'000;

    explicit SimProcess(std::vector<std::string> args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool Started() const { return ready_; }
    // Why it did not start.
    const std::string& Error() const { return error_; }
    // 0 when it serves no TCP.
    std::uint16_t TcpPort() const { return tcpPort_; }
    // Empty without --pty.
    const std::string& PtyPath() const { return ptyPath_; }

    // SIGTERM, then waits: the exit code, 128 + the signal when a signal ended it, -1 when it
    // was not running.
    int Stop();

  private:
    void ReadUntilReady();
    void TakeLine(const std::string& line);

    pid_t pid_ = -1;
    int stdout_ = -1;
    bool ready_ = false;
    std::string error_;
    std::uint16_t tcpPort_ = 0;
    std::string ptyPath_;
};

// What a run of kavrim-sim to its end left.
struct SimRun {
    int exitCode = -1;  // as SimProcess::Stop; -1 when it could not run or did not end in time
    std::string out;
    std::string err;
};

// Runs kavrim-sim until it ends by itself (--help, a bad option, an unusable file); a program
// still running after `limitMs` is killed.
SimRun RunSimToEnd(const std::vector<std::string>& args, int limitMs = 10'000);

}  // namespace kavrim::test
