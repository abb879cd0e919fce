// The real kavrim-setup started against the real stand-in detector.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/base/Version.h"
#include "support/ChildProcess.h"
#include "support/SimProcess.h"
#include "ui/UiFixture.h"

namespace kavrim::ui {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int PollingReads(const std::string& trace) {
    // The environment block is read once per poll, and only by the polling loop.
    int count = 0;
    for (std::size_t at = trace.find("\"address\":4864"); at != std::string::npos;
         at = trace.find("\"address\":4864", at + 1)) {
        ++count;
    }
    return count;
}

TEST(SetupProcess, PollsFromTheStartAndClosesCleanly) {
    test::TemporarySettings settings;
    const auto trace = settings.File().parent_path() / "trace.jsonl";
    kavrim::test::SimProcess sim({"--tcp-port", "0", "--trace", trace.string(), "--seed", "1"});
    ASSERT_TRUE(sim.Started()) << sim.Error();
    const auto configHome = settings.File().parent_path() / "config";
    std::filesystem::create_directories(configHome / "Kavrim");
    const auto linkTrace = settings.File().parent_path() / "link.trace";
    std::ofstream(configHome / "Kavrim" / "kavrim-setup.ini")
        << "[Connection]\nType=1\nIP=2130706433\nIpPort=" << sim.TcpPort() << "\n"
        << "[Diagnostics]\nTraceFile=" << linkTrace.string() << "\n";
    const auto stateHome = settings.File().parent_path() / "state";

    kavrim::test::ChildProcess setup(
        KAVRIM_SETUP_PATH, {},
        {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + configHome.string(),
         "XDG_STATE_HOME=" + stateHome.string(),
         "XDG_RUNTIME_DIR=" + settings.File().parent_path().string()});
    ASSERT_TRUE(setup.Running());
    EXPECT_TRUE(test::WaitFor([&] { return PollingReads(ReadFile(trace)) >= 2; }, 20'000))
        << ReadFile(trace);

    setup.Signal(SIGTERM);
    const kavrim::test::ProgramRun run = setup.Wait(10'000);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Closed: no request follows the end of the program.
    const std::string atExit = ReadFile(trace);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(ReadFile(trace), atExit);

    // The support log in the user's state folder, and the link trace the settings asked for.
    const std::string log = ReadFile(stateHome / "Kavrim" / "kavrim-setup.log");
    EXPECT_NE(log.find("info: kavrim-setup " + std::string(ProductVersionText()) + " started"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("info: connected to 127.0.0.1:" + std::to_string(sim.TcpPort())),
              std::string::npos)
        << log;
    EXPECT_NE(ReadFile(linkTrace).find(" -> TCP  "), std::string::npos);
}

}  // namespace
}  // namespace kavrim::ui
