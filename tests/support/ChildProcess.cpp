// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ChildProcess.h"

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

// Spawns a program with stdout and stderr on two pipes, and gathers its output and exit code under
// time limits. The constructor fills pid_, out_ and err_; Pump moves bytes from the pipes into
// run_, and both ReadLine and Wait drive it against a steady-clock deadline. ReadLine only moves
// outTaken_ forward, so the run that Wait returns still holds the lines already read. Wait also
// reaps the child and sets pid_ to -1, after which Signal does nothing.
extern char** environ;

namespace kavrim::test {
namespace {

using Clock = std::chrono::steady_clock;

void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Clamped at 0 because poll takes a negative timeout as "wait for ever". Less than a whole
// millisecond left also counts as 0.
int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Drops inherited entries whose name is among the additions, then appends the additions: with A=1
// inherited and A=2, A=3 added, only A=3 is left. An entry without '=' counts as a name as a
// whole.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& addition : added) {
            replaced = replaced || addition.substr(0, addition.find('=')) == name;
        }
        if (!replaced) {
            merged.push_back(text);
        }
    }
    // Among the additions, a later one replaces an earlier one of the same name.
    for (std::size_t i = 0; i < added.size(); ++i) {
        const std::string name = added[i].substr(0, added[i].find('='));
        bool laterOne = false;
        for (std::size_t j = i + 1; j < added.size(); ++j) {
            laterOne = laterOne || added[j].substr(0, added[j].find('=')) == name;
        }
        if (!laterOne) {
            merged.push_back(added[i]);
        }
    }
    return merged;
}

// The pointers lead into `texts`, which must stay alive and unchanged until the spawn is done. The
// closing null marks the end of argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A child ended by SIGKILL (9) gives 128 + 9 = 137.
int StatusToCode(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original pipe descriptors out of the program; the copies that dup2
    // makes lose the flag, so its stdout and stderr stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        return;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        // pid_, out_ and err_ are still -1 here, so Running() is false and Wait returns at once
        // with exit code -1.
        return;
    }
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<std::string> envText = MergedEnvironment(environment);
    std::vector<char*> argv = Pointers(argvText);
    std::vector<char*> envp = Pointers(envText);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        pid_ = pid;
    }
    // The write ends have to be closed here as well: while this process holds one, its read end
    // never reports end of file and Wait would drain until its limit.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
}

ChildProcess::~ChildProcess() {
    // A child nobody waited for is killed and reaped, so it neither outlives the test nor stays a
    // zombie.
    if (pid_ >= 0) {
        Signal(SIGKILL);
        Wait(5000);
    }
    CloseFd(out_);
    CloseFd(err_);
}

bool ChildProcess::Pump(int limitMs) {
    // poll skips negative descriptors and leaves their revents at 0, so a pipe that has closed can
    // keep its place in the array.
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0) {
        return false;
    }
    const int rc = poll(fds, 2, limitMs);
    // A timeout or an interrupted poll is no end of output; the callers look at their own deadline
    // and come back.
    if (rc <= 0) {
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) {
            continue;
        }
        char chunk[4096];
        // A hang-up without data also leads here: read then returns 0 and the pipe is closed
        // below.
        const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
        int& fd = i == 0 ? out_ : err_;
        if (n <= 0) {
            CloseFd(fd);
        } else {
            (i == 0 ? run_.out : run_.err).append(chunk, static_cast<std::size_t>(n));
        }
    }
    return true;
}

bool ChildProcess::ReadLine(std::string& line, int limitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        // Text collected earlier is searched before pumping, so a buffered line comes back even
        // with a limit of 0. With "a\nb\n" and outTaken_ 0, the line is "a" and outTaken_ becomes
        // 2. A last line without '\n' is not returned, but stays in run_.out.
        const std::size_t end = run_.out.find('\n', outTaken_);
        if (end != std::string::npos) {
            line = run_.out.substr(outTaken_, end - outTaken_);
            outTaken_ = end + 1;
            return true;
        }
        if (MsLeft(deadline) == 0 || !Pump(MsLeft(deadline))) {
            return false;
        }
    }
}

void ChildProcess::Signal(int signal) {
    if (pid_ >= 0) {
        kill(pid_, signal);
    }
}

ProgramRun ChildProcess::Wait(int limitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    // The pipes are drained before the exit is awaited, since a child that fills a pipe would
    // block in its write and never end.
    while ((out_ >= 0 || err_ >= 0) && MsLeft(deadline) > 0) {
        Pump(MsLeft(deadline));
    }
    if (pid_ >= 0) {
        int status = 0;
        for (;;) {
            // Checked before the deadline, so a child that has already ended keeps its own exit
            // code even when draining used up the time.
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                run_.exitCode = StatusToCode(status);
                break;
            }
            if ((done < 0 && errno != EINTR) || MsLeft(deadline) == 0) {
                kill(pid_, SIGKILL);
                // Reaps the killed child. The code is -1, not 137, which tells a timeout from a
                // child that some other signal ended.
                waitpid(pid_, &status, 0);
                run_.exitCode = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Once reaped, the number may go to another process, so Signal and the destructor must no
        // longer use it.
        pid_ = -1;
    }
    return run_;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, int limitMs) {
    ChildProcess child(program, args, environment);
    if (!child.Running()) {
        return {};
    }
    return child.Wait(limitMs);
}

}  // namespace kavrim::test
