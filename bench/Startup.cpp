// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of kavrim-setup to a shown main window, connected to kavrim-sim on loopback, as a
// ratio to the start-up of an empty Qt window, both timed in the same run. Each start is a new
// process timed from its launch to its "shown" line; the two alternate, and which goes first
// alternates too, so that drift of the machine falls on both alike.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Median.h"
#include "sim/SimThread.h"
#include "support/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using kavrim::bench::Median;

struct Options {
    int rounds = 9;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--rounds" && i + 1 < argc) {
            options.rounds = std::atoi(argv[++i]);
            if (options.rounds < 1 || options.rounds > 1000) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// A settings folder with the connection to the stand-in detector, gone with the object.
class ConfigHome {
  public:
    explicit ConfigHome(std::uint16_t port) {
        char pattern[] = "/tmp/bench_startup.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return;
        }
        folder_ = pattern;
        std::filesystem::create_directories(folder_ / "config" / "Kavrim");
        std::ofstream(folder_ / "config" / "Kavrim" / "kavrim-setup.ini")
            << "[Connection]\nType=1\nIP=2130706433\nIpPort=" << port << "\n";
    }
    ~ConfigHome() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    bool Ready() const { return !folder_.empty(); }
    std::vector<std::string> Environment() const {
        return {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                "XDG_STATE_HOME=" + (folder_ / "state").string(),
                "XDG_RUNTIME_DIR=" + folder_.string()};
    }

  private:
    std::filesystem::path folder_;
};

// Milliseconds from the launch of `program` to its "shown" line; nothing when it never came.
std::optional<double> TimeToShown(const std::string& program, const std::vector<std::string>& args,
                                  const std::vector<std::string>& environment) {
    const auto start = Clock::now();
    kavrim::test::ChildProcess child(program, args, environment);
    std::string line;
    std::optional<double> shown;
    while (child.ReadLine(line, 30'000)) {
        if (line == "shown") {
            shown = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    child.Signal(SIGTERM);
    child.Wait(10'000);
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_startup [--rounds N]\n");
        return 1;
    }
    kavrim::sim::SimOptions simOptions;
    simOptions.tcpPort = 0;
    kavrim::sim::SimThread sim;
    const auto endpoints = sim.Start(simOptions);
    if (!endpoints) {
        std::fprintf(stderr, "the stand-in detector did not start\n");
        return 1;
    }
    const ConfigHome home(endpoints->tcpPort);
    if (!home.Ready()) {
        std::fprintf(stderr, "cannot create a settings folder\n");
        return 1;
    }

    struct Contender {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        std::vector<double> times;
    };
    Contender setup{"kavrim-setup", KAVRIM_SETUP_PATH, {"--report-shown"}, {}};
    Contender empty{"empty window", KAVRIM_EMPTY_WINDOW_PATH, {}, {}};

    // One start of each that is not counted: it brings the programs and Qt into the page cache.
    TimeToShown(empty.program, empty.args, home.Environment());
    TimeToShown(setup.program, setup.args, home.Environment());

    std::printf("%-6s %14s %14s %7s\n", "round", "kavrim-setup", "empty window", "ratio");
    std::vector<double> ratios;
    for (int round = 1; round <= options.rounds; ++round) {
        Contender* order[2] = {&setup, &empty};
        if (round % 2 == 0) {
            std::swap(order[0], order[1]);
        }
        double taken[2] = {};
        for (int i = 0; i < 2; ++i) {
            const auto ms = TimeToShown(order[i]->program, order[i]->args, home.Environment());
            if (!ms) {
                std::fprintf(stderr, "%s never reported its window shown\n", order[i]->name);
                return 1;
            }
            order[i]->times.push_back(*ms);
            taken[order[i] == &setup ? 0 : 1] = *ms;
        }
        ratios.push_back(taken[0] / taken[1]);
        std::printf("%-6d %11.1f ms %11.1f ms %7.2f\n", round, taken[0], taken[1], ratios.back());
    }
    std::printf("median %11.1f ms %11.1f ms\n", Median(setup.times), Median(empty.times));
    std::printf("ratio setup/empty window: %.2f (target <= 1.50)\n", Median(ratios));
    return 0;
}
