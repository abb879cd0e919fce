// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion that kavrim-cli writes of itself, loaded into a real bash with the
// bash-completion library, as an interactive shell would.
#include <gtest/gtest.h>

#include <fstream>

#include "cli/CliCompletion.h"
#include "support/ChildProcess.h"
#include "support/TemporaryFolder.h"

namespace kavrim::cli {
namespace {

constexpr const char* kLibrary = "/usr/share/bash-completion/bash_completion";

struct CompletionCase {
    std::string line;      // what is typed before TAB
    std::string expected;  // the offers, sorted, space separated
};

class CliCompletion : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::ifstream(kLibrary)) {
            GTEST_SKIP() << "bash-completion is not installed (scripts/install-deps.sh)";
        }
        std::ofstream(script_) << BashCompletionScript();
    }

    // The offers of TAB at the end of `line`.
    std::string Complete(const std::string& line) {
        const std::string program =
            "source " + std::string(kLibrary) +
            "; source \"$1\"; "
            "COMP_LINE=\"$2\"; COMP_POINT=${#COMP_LINE}; read -ra COMP_WORDS <<< \"$2\"; "
            "[[ $2 == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
            "_kavrim_cli; printf '%s\\n' \"${COMPREPLY[@]}\" | sort | tr '\\n' ' '";
        const test::ProgramRun run =
            test::RunProgram("/bin/bash", {"-c", program, "bash", script_.string(), line});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string offers = run.out;
        while (!offers.empty() && offers.back() == ' ') {
            offers.pop_back();
        }
        return offers;
    }

    test::TemporaryFolder folder_;
    std::filesystem::path script_ = folder_.Path() / "kavrim-cli";
};

TEST_F(CliCompletion, OffersCommandsSubcommandsAndOptions) {
    const CompletionCase cases[] = {
        {"kavrim-cli jo", "journal"},
        {"kavrim-cli s", "send sensor"},
        {"kavrim-cli journal ", "--help clear events measurements"},
        {"kavrim-cli --tcp 127.0.0.1:5020 journal e", "events"},
        {"kavrim-cli sensor factory ", "--help load save"},
        {"kavrim-cli device read --", "--help --json --save-profile --show-secrets"},
        {"kavrim-cli --f", "--fast"},
        // After "device write", --serial is the serial number: nothing to offer for it.
        {"kavrim-cli device write p.ini --serial ", ""},
    };
    for (const CompletionCase& c : cases) {
        EXPECT_EQ(Complete(c.line), c.expected) << c.line;
    }
}

TEST_F(CliCompletion, OffersFilesForFileValues) {
    std::ofstream(folder_.Path() / "events.csv") << "";
    const std::string dir = folder_.Path().string();
    EXPECT_EQ(Complete("kavrim-cli journal events --csv " + dir + "/ev"), dir + "/events.csv");
    EXPECT_EQ(Complete("kavrim-cli --trace " + dir + "/ev"), dir + "/events.csv");
}

}  // namespace
}  // namespace kavrim::cli
