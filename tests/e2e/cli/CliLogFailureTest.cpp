// SPDX-License-Identifier: GPL-3.0-or-later
// monitor --csv and loop --csv when the file cannot take their lines: a file that cannot be
// created stops the command with the system's reason before it starts; a disk that fills up
// during the run is said once, the run goes on to its end without the file, and the exit code
// is 4.
#include <signal.h>
#include <sys/resource.h>

#include "e2e/cli/CliEngineFixture.h"

namespace kavrim::e2e {
namespace {

// While it lives, the programs this process starts may write files of at most `bytes` bytes and
// get an error, not SIGXFSZ, beyond that: a disk that is full after the first bytes.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &oldAction_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    struct sigaction oldAction_ {};
};

struct LogCase {
    const char* name;
    std::vector<std::string> words;  // the command without its --csv FILE
    std::size_t points;              // the lines it prints when it runs to its end
    rlim_t room;                     // bytes for the header, if any, and about one line
};

const LogCase kLogCases[] = {
    {"monitor", {"monitor", "--count", "2"}, 2, 300},
    {"loop", {"loop", "1", "--values", "dt", "--period", "100", "--count", "3"}, 3, 80},
};

TEST_P(CliAgainstSim, ALogThatCannotBeCreatedStopsTheCommandWithTheReason) {
    StartSim();
    for (const LogCase& c : kLogCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = c.words;
        words.insert(words.end(), {"--csv", File("missing/log.csv")});
        const ProgramRun run = Cli(words);
        EXPECT_EQ(run.exitCode, 4);
        EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
    }
}

TEST_P(CliAgainstSim, ALogThatFillsTheDiskIsReportedOnceAndTheRunGoesOn) {
    StartSim();
    for (const LogCase& c : kLogCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = c.words;
        words.insert(words.end(), {"--csv", File(std::string(c.name) + ".csv")});
        ProgramRun run;
        {
            const FileSizeLimit full(c.room);
            run = Cli(words);
        }
        EXPECT_EQ(run.exitCode, 4) << run.err;
        EXPECT_EQ(SplitLines(run.out).size(), c.points) << run.out;
        const std::vector<std::string> errors = SplitLines(run.err);
        ASSERT_EQ(errors.size(), 1u) << run.err;
        EXPECT_NE(errors[0].find("cannot write"), std::string::npos) << run.err;
        EXPECT_NE(errors[0].find("File too large"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace kavrim::e2e
