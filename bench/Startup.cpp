// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of kavrim-setup to a shown main window, connected to kavrim-sim on loopback, against
// the start-up of an empty Qt window that shows one text label, both timed in the same run: the
// difference in milliseconds (what kavrim-setup's own start costs) and the ratio. Each start is a
// new process timed from its launch to its "shown" line, with the processor time its threads
// have used by then; the two alternate, and which goes first alternates too, so that drift of the
// machine falls on both alike.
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

#include "BenchLayout.h"
#include "Median.h"
#include "RoundRatios.h"
#include "sim/SimThread.h"
#include "support/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using kavrim::bench::Median;

constexpr const char* kName = "bench_startup";
constexpr double kGoalMs = 10;  // kavrim-setup over the empty window

struct Options {
    int rounds = 9;
    std::string platform = "offscreen";
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--rounds" && i + 1 < argc) {
            options.rounds = std::atoi(argv[++i]);
            if (options.rounds < 1 || options.rounds > 1000) {
                return false;
            }
        } else if (option == "--platform" && i + 1 < argc) {
            options.platform = argv[++i];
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
    std::vector<std::string> Environment(const std::string& platform) const {
        return {"QT_QPA_PLATFORM=" + platform, "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                "XDG_STATE_HOME=" + (folder_ / "state").string(),
                "XDG_DATA_HOME=" + (folder_ / "data").string(),
                "XDG_RUNTIME_DIR=" + folder_.string()};
    }

  private:
    std::filesystem::path folder_;
};

// Processor time in milliseconds that the threads of process `pid` have used so far: the sum of
// their run times in /proc/PID/task/TID/schedstat (nanoseconds, not the 10 ms ticks of stat).
double ProcessorMs(pid_t pid) {
    double ns = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runNs = 0;
        if (schedstat >> runNs) {
            ns += runNs;
        }
    }
    return ns / 1e6;
}

struct Start {
    double ms = 0;
    double processorMs = 0;
};

// From the launch of `program` to its "shown" line, wall and processor time; nothing when it
// never came.
std::optional<Start> TimeToShown(const std::string& program, const std::vector<std::string>& args,
                                 const std::vector<std::string>& environment) {
    const auto start = Clock::now();
    kavrim::test::ChildProcess child(program, args, environment);
    std::string line;
    std::optional<Start> shown;
    while (child.ReadLine(line, 30'000)) {
        if (line == "shown") {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            shown = Start{ms, ProcessorMs(child.Pid())};
            break;
        }
    }
    child.Signal(SIGTERM);
    child.Wait(10'000);
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    // Two cores: a start-up is mostly one thread's work, and the programs' own helper threads
    // and the detector's may run beside it as they do on an engineer's machine.
    kavrim::bench::StartBenchmark(kName, argc, argv, 2);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_startup [--rounds N] [--platform offscreen|xcb]\n");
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
        std::vector<double> processor;
    };
    Contender setup{"kavrim-setup", KAVRIM_SETUP_PATH, {"--report-shown"}, {}, {}};
    Contender empty{"empty window", KAVRIM_EMPTY_WINDOW_PATH, {}, {}, {}};
    const std::vector<std::string> environment = home.Environment(options.platform);

    // One start of each that is not counted: it brings the programs and Qt into the page cache.
    TimeToShown(empty.program, empty.args, environment);
    TimeToShown(setup.program, setup.args, environment);

    std::printf("platform %s; kavrim-setup connected to kavrim-sim in this process\n\n",
                options.platform.c_str());
    std::printf("%-6s %14s %14s %10s %7s %24s\n", "round", "kavrim-setup", "empty window",
                "difference", "ratio", "processor ms setup/empty");
    kavrim::bench::RoundRatios ratios;
    std::vector<double> differences;
    std::vector<double> processorDifferences;
    for (int round = 1; round <= options.rounds; ++round) {
        Contender* order[2] = {&setup, &empty};
        if (round % 2 == 0) {
            std::swap(order[0], order[1]);
        }
        for (Contender* contender : order) {
            const auto shown = TimeToShown(contender->program, contender->args, environment);
            if (!shown) {
                std::fprintf(stderr, "%s never reported its window shown\n", contender->name);
                return 1;
            }
            contender->times.push_back(shown->ms);
            contender->processor.push_back(shown->processorMs);
        }
        const double ms = setup.times.back();
        const double emptyMs = empty.times.back();
        const double cpu = setup.processor.back();
        const double emptyCpu = empty.processor.back();
        ratios.Add(ms / emptyMs, cpu / emptyCpu);
        differences.push_back(ms - emptyMs);
        processorDifferences.push_back(cpu - emptyCpu);
        std::printf("%-6d %11.1f ms %11.1f ms %7.1f ms %7.2f %12.1f / %-9.1f\n", round, ms, emptyMs,
                    differences.back(), ratios.wall.back(), cpu, emptyCpu);
    }
    std::printf("median %11.1f ms %11.1f ms %7.1f ms\n\n", Median(setup.times), Median(empty.times),
                Median(differences));
    const auto [low, high] = std::minmax_element(differences.begin(), differences.end());
    std::printf(
        "difference setup - empty window: %.1f ms (%.1f to %.1f over %d rounds), processor time "
        "%.1f ms; goal <= %.0f ms\n",
        Median(differences), *low, *high, options.rounds, Median(processorDifferences), kGoalMs);
    std::printf(
        "result: %s | setup - empty window, ms | %.1f | %.1f to %.1f | %.1f ms | <= %.0f ms\n",
        kName, Median(differences), *low, *high, Median(processorDifferences), kGoalMs);
    const std::string what = "setup/empty window (" + options.platform + ")";
    ratios.Print(kName, what.c_str(), "<= 1.5");
    return 0;
}
