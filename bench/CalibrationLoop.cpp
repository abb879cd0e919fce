// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration loop against kavrim-sim in this process: points per second of the engine's
// loop of four values with fast pacing and period 0, against the same four text exchanges made
// back to back on a link of the same kind with the text link's own query. The loop's own
// machinery (the worker's steps, the stores under the data lock, the point list, the
// notifications and a window that copies what they announce) should cost little beside the
// exchanges. Reports; does not judge: the exit code is 0 whatever the figures.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchLayout.h"
#include "Median.h"
#include "ParseCount.h"
#include "RoundRatios.h"
#include "core/engine/Engine.h"
#include "core/engine/QueueMessagePoster.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "sim/SimThread.h"

namespace {

using namespace kavrim;
using Clock = std::chrono::steady_clock;

constexpr const char* kName = "bench_calibration_loop";
constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr const char* kCalibrationPassword = "bench-pw";
constexpr WindowId kWindow = 1;
// The four reads of every cycle, in the loop's order.
constexpr const char* kReads[][2] = {
    {"@RRDT", "@RADT"}, {"@RRST", "@RAST"}, {"@RRRP", "@RARP"}, {"@RRSH", "@RASH"}};

struct Options {
    int rounds = 11;
    long points = 2000;
    bool copyEverything = true;  // the window copies the sensor state on every 4125 too
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i += 2) {
        long value = 0;
        const bool hasValue = i + 1 < argc;
        if (hasValue && std::strcmp(argv[i], "--rounds") == 0 &&
            bench::ParseCount(argv[i + 1], 1, 1000, value)) {
            options.rounds = static_cast<int>(value);
        } else if (hasValue && std::strcmp(argv[i], "--points") == 0 &&
                   bench::ParseCount(argv[i + 1], 10, 10'000'000, value)) {
            options.points = value;
        } else if (hasValue && std::strcmp(argv[i], "--notifications") == 0 &&
                   (std::strcmp(argv[i + 1], "all") == 0 ||
                    std::strcmp(argv[i + 1], "points") == 0)) {
            options.copyEverything = std::strcmp(argv[i + 1], "all") == 0;
        } else {
            std::fprintf(stderr,
                         "usage: bench_calibration_loop [--rounds N] [--points N] "
                         "[--notifications all|points]   (defaults 11, 2000, all)\n");
            return false;
        }
    }
    return true;
}

// kavrim-sim with a semiconductor sensor module in channel 1, its time standing still.
class LoopSim {
  public:
    bool Start(std::string& error) {
        char pattern[] = "/tmp/bench_calibration_loop.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            error = "cannot create a directory for the state file";
            return false;
        }
        directory_ = pattern;
        path_ = directory_ + "/state.json";
        std::ofstream(path_, std::ios::binary)
            << R"({"fixed_time": 1718000000, "calibration_password": ")" << kCalibrationPassword
            << R"(", "channels": [{"channel": 1, "module": {"type": "Semi"}}]})";
        sim::SimOptions options;
        options.tcpPort = 0;
        options.stateFile = path_;
        options.seed = sim::kDefaultSeed;
        sim::SetupFailure failure;
        const std::optional<sim::SimEndpoints> endpoints = sim_.Start(options, &failure);
        if (!endpoints) {
            error = failure.message;
            return false;
        }
        port_ = endpoints->tcpPort;
        return true;
    }
    ~LoopSim() {
        if (!directory_.empty()) {
            ::unlink(path_.c_str());
            ::rmdir(directory_.c_str());
        }
    }

    std::uint16_t Port() const { return port_; }

  private:
    sim::SimThread sim_;
    std::string directory_;
    std::string path_;
    std::uint16_t port_ = 0;
};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// (a) The engine's loop, driven as the calibration page drives it: every notification taken; on
// each point the last point copied, and with `copyEverything` the sensor state on each 4125.
// Points per second from the first point taken to the `points`-th after it; 0 when it failed.
struct Rate {
    double perSecond = 0;
    double processorUs = 0;  // of the process, a point or a cycle
};

Rate LoopRate(std::uint16_t port, const Options& options) {
    QueueMessagePoster poster;
    Engine engine(&poster);
    poster.AddWindow(kWindow);
    engine.Subscribe(kWindow, kEngineStateChanged);
    for (const Hook hook : kHooks) {
        engine.Subscribe(kWindow, HookCode(hook));
    }
    LinkSettings link;
    link.type = LinkSettings::kTcp;
    link.ipv4 = kLoopback;
    link.tcpPort = port;
    link.fastExchange = true;
    engine.SetLinkSettings(link);
    engine.SetPasswords({"", "", kCalibrationPassword});
    engine.SetState(kEngineIdle);
    if (!engine.StartSensorAccess()) {
        return {};
    }
    engine.SetSensorChannel(0);
    LoopMeasurementRequest request;
    request.pollingPeriodMs = 0;
    request.concentration = true;
    request.ambientTemperature = true;
    request.sensorResistance = true;
    request.ambientHumidity = true;
    if (!engine.SetLoopRequest(request)) {
        return {};
    }
    long points = -1;
    Clock::time_point first;
    Clock::time_point last;
    double firstProcessor = 0;
    double lastProcessor = 0;
    while (points < options.points) {
        const auto notification = poster.Take(kWindow, std::chrono::seconds(10));
        if (!notification) {
            return {};
        }
        if (notification->code == kSensorStateChanged && options.copyEverything) {
            const SensorState copy = engine.CopySensorState();
            (void)copy;
        } else if (notification->code == kPointListChanged) {
            const auto copy = engine.CopyLastPoints(1);
            if (copy.empty() || !copy.front().valid[0]) {
                return {};
            }
            if (++points == 0) {
                first = Clock::now();
                firstProcessor = bench::ProcessorSeconds();
            }
            last = Clock::now();
            lastProcessor = bench::ProcessorSeconds();
        } else if (notification->code == kSequenceEnded) {
            engine.CompleteOperation();
        }
    }
    engine.StopOperation();
    engine.CloseLink();
    return {static_cast<double>(options.points) / Seconds(first, last),
            (lastProcessor - firstProcessor) * 1e6 / static_cast<double>(options.points)};
}

// (b) The same four exchanges back to back with the text link's query, as many cycles as (a)
// makes points. Cycles per second; 0 when one failed.
Rate ExchangeRate(std::uint16_t port, const Options& options) {
    ModbusAsciiMaster master;
    master.GetPacing().SetMode(PacingMode::kFast);
    std::string value;
    if (!master.OpenTcp(kLoopback, port) || !master.QueryText("@IWSW 1", "@IASW", value, true) ||
        !master.QueryText(std::string("@MWSW ") + kCalibrationPassword + ",1", "@RASW", value,
                          true)) {
        return {};
    }
    const Clock::time_point start = Clock::now();
    const double startProcessor = bench::ProcessorSeconds();
    for (long cycle = 0; cycle < options.points; ++cycle) {
        for (const auto& read : kReads) {
            bool error = false;
            if (!master.QueryTextOrError(read[0], read[1], "@ER", value, error, false)) {
                return {};
            }
        }
    }
    const Rate rate{
        static_cast<double>(options.points) / Seconds(start, Clock::now()),
        (bench::ProcessorSeconds() - startProcessor) * 1e6 / static_cast<double>(options.points)};
    master.Close();
    return rate;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchLayout layout = bench::StartBenchmark(kName, argc, argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 1;
    }
    LoopSim sim;
    std::string error;
    const std::vector<pid_t> before = bench::ThreadIds();
    const bool started = sim.Start(error);
    bench::PlaceDetector(layout, before);
    if (!started) {
        std::fprintf(stderr, "kavrim-sim did not start: %s\n", error.c_str());
        return 1;
    }
    std::printf(
        "calibration loop of four values (DT, ST, RP, SH), period 0, fast pacing, TCP on "
        "loopback,\n%ld points a round; the window takes %s\n\n",
        options.points,
        options.copyEverything ? "every notification and copies the sensor state and the point"
                               : "the point notifications and copies the point");
    std::printf("%-6s %16s %20s %8s %24s\n", "round", "(a) loop [pt/s]", "(b) exchanges [cy/s]",
                "(a)/(b)", "processor us (a) / (b)");
    bench::RoundRatios ratios;
    for (int round = 0; round < options.rounds; ++round) {
        // Which goes first alternates, so that drift of the machine falls on both alike.
        Rate loop;
        Rate exchanges;
        if (round % 2 == 0) {
            loop = LoopRate(sim.Port(), options);
            exchanges = ExchangeRate(sim.Port(), options);
        } else {
            exchanges = ExchangeRate(sim.Port(), options);
            loop = LoopRate(sim.Port(), options);
        }
        if (loop.perSecond <= 0 || exchanges.perSecond <= 0) {
            std::printf("  warning: round %d failed (loop %.0f, exchanges %.0f)\n", round + 1,
                        loop.perSecond, exchanges.perSecond);
            continue;
        }
        // Both so that more is better for the loop: rates, and processor time inverted.
        ratios.Add(loop.perSecond / exchanges.perSecond, exchanges.processorUs / loop.processorUs);
        std::printf("%-6d %16.0f %20.0f %8.3f %12.1f / %-9.1f\n", round + 1, loop.perSecond,
                    exchanges.perSecond, ratios.wall.back(), loop.processorUs,
                    exchanges.processorUs);
    }
    std::printf("\n");
    ratios.Print(kName, "points/bare cycles (rate; processor time cycles/points)", "0.9-1.05");
    return 0;
}
