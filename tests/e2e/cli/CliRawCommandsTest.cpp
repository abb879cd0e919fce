// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli's raw commands against the stand-in detector, over TCP and a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SimProcess.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {
namespace {

// A block the tests may write and read back.
constexpr const char* kStateFile = R"({
  "modbus_address": 1,
  "input_registers": [
    {"address": "0x5000", "u16": 0, "registers": 4, "writable": true},
    {"address": "0x5100", "text": "ABCDEFGH", "registers": 4}
  ]
})";

// The parameter chooses the link: true is TCP, false the pseudo-terminal. Each test below runs
// once over each.
class CliRawCommands : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        statePath_ = folder_.File("state.json");
        WriteFile(statePath_, kStateFile);
        // The state file has to be written before the process that reads it starts. Port 0 lets
        // the system choose a free one, which TcpPort() then reports; both links are opened in
        // either case and Link() picks one.
        sim_ = std::make_unique<SimProcess>(
            std::vector<std::string>{"--tcp-port", "0", "--pty", "--state", statePath_});
        ASSERT_TRUE(sim_->Started()) << sim_->Error();
    }
    // Ends the detector's process while the folder with its state file still exists.
    void TearDown() override { sim_.reset(); }

    // The link options of this run: TCP or the pseudo-terminal.
    std::vector<std::string> Link() const {
        if (GetParam()) {
            return {"--tcp", "127.0.0.1:" + std::to_string(sim_->TcpPort()), "--fast"};
        }
        return {"--serial", sim_->PtyPath(), "--fast"};
    }

    ProgramRun Cli(std::vector<std::string> words) const {
        // The link options go before the words of the command.
        std::vector<std::string> args = Link();
        args.insert(args.end(), words.begin(), words.end());
        return RunProgram(KAVRIM_CLI_PATH, args);
    }

    TemporaryFolder folder_{"kavrim-cli-raw"};
    std::string statePath_;
    std::unique_ptr<SimProcess> sim_;
};

TEST_P(CliRawCommands, ReadsRegistersAsHexWords) {
    const ProgramRun run = Cli({"modbus", "read", "0x5100", "4"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Two characters fill one register, the first in the high byte: "AB" is 0x41 0x42 and prints
    // as 4142, so the eight letters make four words.
    EXPECT_EQ(run.out, "5100: 4142 4344 4546 4748\n");
    EXPECT_EQ(run.err, "");
}

TEST_P(CliRawCommands, WritesRegistersThatReadBack) {
    // Hexadecimal and decimal values may be mixed: 65535 reads back as FFFF. Only three registers
    // are written; the fourth one read below still has the 0 of the state file.
    const ProgramRun write = Cli({"modbus", "write", "0x5000", "0x1234", "65535", "0"});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(write.out, "wrote 3 registers at 0x5000\n");
    const ProgramRun read = Cli({"modbus", "read", "0x5000", "4"});
    EXPECT_EQ(read.out, "5000: 1234 FFFF 0000 0000\n");
}

TEST_P(CliRawCommands, SendsATextLineAndPrintsTheAnswer) {
    const ProgramRun run = Cli({"send", "@IRID"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "@IAID 1\n");
}

TEST_P(CliRawCommands, RefusalsAndSilenceExitWithThree) {
    // The state file has no block at 0x0100, so the detector answers with an exception. The error
    // must stay on a single line.
    const ProgramRun unmapped = Cli({"modbus", "read", "0x0100", "2"});
    EXPECT_EQ(unmapped.exitCode, 3);
    EXPECT_NE(unmapped.err.find("exception 2 (illegal data address)"), std::string::npos)
        << unmapped.err;
    EXPECT_EQ(std::count(unmapped.err.begin(), unmapped.err.end(), '\n'), 1) << unmapped.err;

    // Here no answer comes at all, which ends with the same exit code as a refusal.
    const ProgramRun silent = Cli({"send", "@ZZZZ"});
    EXPECT_EQ(silent.exitCode, 3);
    EXPECT_EQ(silent.out, "");

    // No module listens (the pass-through is off): the error line names the command without
    // its access code, a leading blank included.
    const ProgramRun unanswered = Cli({"send", " @WCAV CALIB-PW-555,3"});
    EXPECT_EQ(unanswered.exitCode, 3);
    // The code is masked but the argument after it stays readable; the next check makes sure that
    // the code does not turn up anywhere else in the message.
    EXPECT_NE(unanswered.err.find("@WCAV ***,3"), std::string::npos) << unanswered.err;
    EXPECT_EQ(unanswered.err.find("CALIB-PW-555"), std::string::npos) << unanswered.err;
}

INSTANTIATE_TEST_SUITE_P(Links, CliRawCommands, ::testing::Values(true, false),
                         [](const auto& link) { return link.param ? "Tcp" : "Pty"; });

}  // namespace
}  // namespace kavrim::test
