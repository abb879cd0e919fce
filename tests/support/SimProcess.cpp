// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "support/ChildProcess.h"

// Starts kavrim-sim as a child and follows its stdout until it reports that it is ready. The
// constructor makes the pipe and spawns; ReadUntilReady then cuts the output into lines and
// TakeLine picks the endpoints and the ready mark out of them. When that mark does not come,
// error_ holds the reason and the child is stopped. Stop clears pid_, so a second call, such as
// the destructor's, sends no signal. RunSimToEnd uses none of this and goes through RunProgram.
extern char** environ;

namespace kavrim::test {
namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
    int read = -1;
    int write = -1;
};

// A failure shows as -1 in both ends, with errno left for the caller's message.
Pipe MakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return {};
    }
    return {fds[0], fds[1]};
}

void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Starts kavrim-sim with stdout (and stderr, when given) on pipes; -1 on failure.
pid_t Spawn(const std::vector<std::string>& args, int outFd, int errFd) {
    std::vector<std::string> argvText{KAVRIM_SIM_PATH};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    // Without errFd the child shares this process's stderr, so its messages appear in the test
    // output.
    if (errFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    }
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so anything but 0 means that no child was
    // started.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int StatusToCode(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

// Waits for the child at most `limitMs`, then kills it.
int WaitWithLimit(pid_t pid, int limitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return StatusToCode(status);
        }
        // Without a child to wait for, no exit code can be had. An interrupted call falls through
        // to the deadline check and is tried again.
        if (done < 0 && errno != EINTR) {
            return -1;
        }
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait is short; it reaps the child.
            waitpid(pid, &status, 0);
            return -1;
        }
        // waitpid takes no time limit, hence the polling in short steps.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> args) {
    Pipe out = MakePipe();
    if (out.read < 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    pid_ = Spawn(args, out.write, -1);
    // While this process held the write end, an early death of the child would not show as end of
    // file, and the start would fail only at the time limit.
    CloseFd(out.write);
    stdout_ = out.read;
    if (pid_ < 0) {
        error_ = "cannot start " KAVRIM_SIM_PATH;
        return;
    }
    ReadUntilReady();
    if (!ready_) {
        Stop();
    }
}

SimProcess::~SimProcess() {
    Stop();
    CloseFd(stdout_);
}

void SimProcess::ReadUntilReady() {
    // Fixed once for the whole start, so neither interrupted polls nor a trickle of output extends
    // the limit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartLimitMs);
    std::string pending;
    while (!ready_) {
        pollfd p{stdout_, POLLIN, 0};
        const int rc = poll(&p, 1, MsLeft(deadline));
        if (rc == 0) {
            error_ = "no \"ready\" within the start limit";
            return;
        }
        if (rc < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = std::string("poll: ") + std::strerror(errno);
            return;
        }
        char chunk[512];
        const ssize_t n = ::read(stdout_, chunk, sizeof chunk);
        if (n <= 0) {
            error_ = "kavrim-sim ended before \"ready\"";
            return;
        }
        pending.append(chunk, static_cast<std::size_t>(n));
        // One read may bring several lines or part of one. From "pty /dev/x\nrea" the first line
        // is taken, and "rea" stays in `pending` until "dy\n" arrives. Lines after "ready" are not
        // looked at, so the endpoints have to come before it.
        for (std::size_t end = pending.find('\n'); end != std::string::npos && !ready_;
             end = pending.find('\n')) {
            TakeLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
}

void SimProcess::TakeLine(const std::string& line) {
    // The port follows the last colon, so an address with colons of its own still splits
    // correctly: "tcp host:5020" gives 5020.
    const std::size_t colon = line.rfind(':');
    if (line.rfind("tcp ", 0) == 0 && colon != std::string::npos) {
        tcpPort_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
    } else if (line.rfind("pty ", 0) == 0) {
        ptyPath_ = line.substr(4);
    } else if (line == "ready") {
        ready_ = true;
    }
}

// SIGTERM lets the program end by itself; WaitWithLimit kills it if it takes too long. ready_ and
// the endpoints keep their values, so Started() tells whether it came up, not whether it still
// runs.
int SimProcess::Stop() {
    if (pid_ < 0) {
        return -1;
    }
    kill(pid_, SIGTERM);
    const int code = WaitWithLimit(pid_, kStartLimitMs);
    pid_ = -1;
    return code;
}

SimRun RunSimToEnd(const std::vector<std::string>& args, int limitMs) {
    // The empty list adds nothing: the program gets this process's environment.
    const ProgramRun run = RunProgram(KAVRIM_SIM_PATH, args, {}, limitMs);
    return SimRun{run.exitCode, run.out, run.err};
}

}  // namespace kavrim::test
