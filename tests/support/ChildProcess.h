// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace kavrim::test {

// What a program run to its end left.
struct ProgramRun {
    int exitCode = -1;  // 128 + the signal when a signal ended it; -1 when it did not run or end
    std::string out;
    std::string err;
};

// One of the project's programs running as a child, with stdout and stderr on pipes.
class ChildProcess {
  public:
    // `environment`: NAME=value entries added to (or replacing) this process's environment; of
    // two entries with one name, the later one counts.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running() const { return pid_ >= 0; }
    pid_t Pid() const { return pid_; }
    // The next line of stdout (without its line end), waiting at most `limitMs`; false when none
    // came.
    bool ReadLine(std::string& line, int limitMs);
    void Signal(int signal);
    // Waits for the end (killing the child after `limitMs`) and collects what is left.
    ProgramRun Wait(int limitMs);

  private:
    // Reads whatever is waiting on the pipes, for at most `limitMs`; false when both closed.
    bool Pump(int limitMs);

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    ProgramRun run_;
    std::size_t outTaken_ = 0;
};

// Runs a program to its end, killing it after `limitMs`.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment = {}, int limitMs = 30'000);

}  // namespace kavrim::test
