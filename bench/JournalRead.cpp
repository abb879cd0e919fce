// SPDX-License-Identifier: GPL-3.0-or-later
// A full event journal of 12288 records read from kavrim-sim over loopback TCP: by the engine
// with fast pacing (a) and with fixed pacing (b), by libmodbus's client making the same requests
// (c), and, computed rather than measured, the time the same exchanges need on the wire of the
// 115200 baud serial link (d). (a) and (c) alternate in rounds so that drift of the machine
// falls on both alike. Reports; does not judge: the exit code is 0 whatever the figures.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchLayout.h"
#include "EngineJournalReader.h"
#include "JournalReadPlan.h"
#include "JournalSim.h"
#include "LibmodbusJournalReader.h"
#include "Median.h"
#include "ParseCount.h"
#include "RoundRatios.h"
#include "core/modbus/DetectorRegisters.h"

namespace {

using namespace kavrim::bench;

constexpr const char* kName = "bench_journal_read";
constexpr std::uint32_t kSerialBaud = 115200;

constexpr long kWholeRead = -1;  // --fixed-chunks all
constexpr std::size_t kDefaultFixedChunks = 20;

struct Options {
    // A read takes some tens of milliseconds on loopback: rounds are cheap, and more of them
    // keep the median steady on a busy machine.
    int rounds = 31;
    WindowNotifications notifications = WindowNotifications::kAll;
    // Chunks of the fixed-pacing read that are timed; 0 leaves it out, kWholeRead reads it all.
    long fixedChunks = static_cast<long>(kDefaultFixedChunks);
};

void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: bench_journal_read [--rounds N] [--fixed-chunks N|all] [--notifications all|end]\n"
        "  --rounds N               rounds of the engine (fast pacing) against libmodbus\n"
        "                           (default 31)\n"
        "  --fixed-chunks N|all     chunks of the engine's read with fixed pacing that are\n"
        "                           timed and extrapolated to the whole journal (default 20,\n"
        "                           at least 2; 0 leaves it out; all reads the whole journal,\n"
        "                           about 85 s)\n"
        "  --notifications all|end  what the window of (a) takes: every notification, as the\n"
        "                           tool's windows do (default), or only the end of the read\n",
        out);
}

bool ParseFixedChunks(const char* text, long& value) {
    if (std::strcmp(text, "all") == 0) {
        value = kWholeRead;
        return true;
    }
    // One chunk gives no interval between chunks to extrapolate from.
    return ParseCount(text, 0, 1000000, value) && value != 1;
}

// False on a usage error (already reported).
bool ParseOptions(int argc, char** argv, Options& options, bool& help) {
    // Every option takes a value: the arguments go in pairs.
    for (int i = 1; i < argc; i += 2) {
        const char* name = argv[i];
        if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
            help = true;
            return true;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long rounds = 0;
        bool ok = false;
        if (value != nullptr && std::strcmp(name, "--rounds") == 0) {
            ok = ParseCount(value, 1, 1000, rounds);
            options.rounds = static_cast<int>(rounds);
        } else if (value != nullptr && std::strcmp(name, "--fixed-chunks") == 0) {
            ok = ParseFixedChunks(value, options.fixedChunks);
        } else if (value != nullptr && std::strcmp(name, "--notifications") == 0) {
            ok = std::strcmp(value, "all") == 0 || std::strcmp(value, "end") == 0;
            options.notifications = std::strcmp(value, "end") == 0 ? WindowNotifications::kEndOnly
                                                                   : WindowNotifications::kAll;
        }
        if (!ok) {
            std::fprintf(stderr, "bench_journal_read: bad option '%s'\n", name);
            PrintUsage(stderr);
            return false;
        }
    }
    return true;
}

double PerSecond(double seconds) {
    return seconds > 0 ? kJournalRecords / seconds : 0;
}
double Ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// A read that did not bring the whole journal spoils its round's figure: say so.
void CheckRecords(const char* who, int round, bool completed, const std::string& error,
                  std::size_t records, int& problems) {
    if (!completed) {
        std::printf("  warning: round %d, %s failed: %s\n", round, who, error.c_str());
        ++problems;
    } else if (records != kJournalRecords) {
        std::printf("  warning: round %d, %s read %zu records, not %u\n", round, who, records,
                    kJournalRecords);
        ++problems;
    }
}

// (b): the engine with fixed pacing waits 100 ms before every read, so the whole journal takes
// about a minute and a half. Unless asked for all of it, the first chunks are timed and the rest
// extrapolated from them: the time to the first chunk (identification, index block, page select
// and the first chunk) plus the chunks after it at the rate of the timed ones.
struct FixedRun {
    bool ok = false;
    double seconds = 0;
    bool extrapolated = false;
};

struct Extrapolation {
    double firstChunk = 0;  // seconds from the start
    double perChunk = 0;    // seconds
    double whole = 0;       // seconds
};

// From the arrival times of the first `timed` chunks (at least 2 of them).
Extrapolation Extrapolate(const std::vector<double>& chunkSeconds, std::size_t timed,
                          std::size_t totalChunks) {
    Extrapolation e;
    e.firstChunk = chunkSeconds.front();
    e.perChunk = (chunkSeconds[timed - 1] - e.firstChunk) / static_cast<double>(timed - 1);
    e.whole = e.firstChunk + e.perChunk * static_cast<double>(totalChunks - 1);
    return e;
}

FixedRun RunFixedPacing(std::uint16_t port, long fixedChunks, std::size_t totalChunks) {
    FixedRun run;
    EngineJournalReader reader(port, false);
    std::string error;
    if (!reader.Open(error)) {
        std::printf("  warning: fixed pacing: %s\n", error.c_str());
        return run;
    }
    const bool whole =
        fixedChunks == kWholeRead || static_cast<std::size_t>(fixedChunks) >= totalChunks;
    const std::size_t limit = whole ? 0 : static_cast<std::size_t>(fixedChunks);
    const EngineRead read = reader.Read(limit);
    if (whole) {
        int problems = 0;
        CheckRecords("the engine (fixed pacing)", 1, read.completed, read.error,
                     read.content.size(), problems);
        std::printf("(b) engine, fixed pacing, whole journal measured: %.2f s\n", read.seconds);
        // How far the default extrapolation lands from the measured whole.
        const std::size_t sample = kDefaultFixedChunks;
        if (problems == 0 && read.chunkSeconds.size() >= sample) {
            const Extrapolation e = Extrapolate(read.chunkSeconds, sample, totalChunks);
            std::printf("    (its first %zu chunks alone would have extrapolated to %.1f s)\n",
                        sample, e.whole);
        }
        run.ok = problems == 0;
        run.seconds = read.seconds;
        return run;
    }
    if (read.chunkSeconds.size() != limit) {
        std::printf("  warning: fixed pacing: %s\n",
                    read.error.empty() ? "too few chunks" : read.error.c_str());
        return run;
    }
    const Extrapolation e = Extrapolate(read.chunkSeconds, limit, totalChunks);
    run.seconds = e.whole;
    run.ok = true;
    run.extrapolated = true;
    std::printf(
        "(b) engine, fixed pacing: only the first %zu of %zu chunks timed, the rest"
        " EXTRAPOLATED:\n"
        "    %.3f s to the first chunk, then %.1f ms a chunk -> %.1f s for the whole journal\n"
        "    (--fixed-chunks all measures the whole read)\n",
        limit, totalChunks, e.firstChunk, e.perChunk * 1000, e.whole);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const BenchLayout layout = StartBenchmark(kName, argc, argv);
    Options options;
    bool help = false;
    if (!ParseOptions(argc, argv, options, help)) {
        return 1;
    }
    if (help) {
        PrintUsage(stdout);
        return 0;
    }

    JournalSim sim;
    std::string error;
    const std::vector<pid_t> before = ThreadIds();
    const bool started = sim.Start(error);
    PlaceDetector(layout, before);
    if (!started) {
        std::fprintf(stderr, "bench_journal_read: kavrim-sim does not start: %s\n", error.c_str());
        return 2;
    }
    const kavrim::JournalGeometry geometry =
        EventJournalGeometry(0, kJournalRecords, kJournalCapacity);
    const std::size_t totalChunks = PlanWholeRead(geometry).size();

    EngineJournalReader engine(sim.Port(), true, options.notifications);
    LibmodbusJournalReader libmodbus(sim.Port(), kDetectorUnit);
    if (!engine.Open(error) || !libmodbus.IsOpen()) {
        std::fprintf(stderr, "bench_journal_read: a client could not connect%s%s\n",
                     error.empty() ? "" : ": ", error.c_str());
        return 2;
    }

    std::printf(
        "Event journal of %u records (ring of %u, oldest 0, write position %u) from kavrim-sim"
        " (seed %llu)\non loopback TCP: %zu chunks of at most %u records (%u registers),"
        " newest first\n\n",
        kJournalRecords, kJournalCapacity, kJournalRecords,
        static_cast<unsigned long long>(kavrim::sim::kDefaultSeed), totalChunks,
        kEventRecordsPerRequest, kEventRecordsPerRequest * kavrim::detector::kEventRecordRegisters);

    // One read of each before anything is timed: connections warm, and both clients checked
    // against each other.
    const EngineRead engineWarm = engine.Read();
    const LibmodbusRead libmodbusWarm = libmodbus.Read();
    const bool same = engineWarm.completed && libmodbusWarm.completed &&
                      engineWarm.content == libmodbusWarm.content;
    std::printf("check: the engine read %zu records, libmodbus %zu; the same records: %s\n\n",
                engineWarm.content.size(), libmodbusWarm.content.size(), same ? "yes" : "NO");

    std::printf("%d rounds of (a) and (c); which goes first alternates; (a)'s window takes %s\n",
                options.rounds,
                options.notifications == WindowNotifications::kAll
                    ? "every notification (2 a chunk)"
                    : "only the end of the read");
    std::printf("%-6s %14s %12s %14s %12s %9s %14s\n", "round", "(a) fast [ms]", "[records/s]",
                "(c) libmb [ms]", "[records/s]", "(a)/(c)", "processor a/c");
    std::vector<double> engineTimes;
    std::vector<double> libmodbusTimes;
    RoundRatios ratios;
    int problems = 0;
    for (int round = 1; round <= options.rounds; ++round) {
        EngineRead ours;
        LibmodbusRead theirs;
        double oursProcessor = 0;
        double theirProcessor = 0;
        const auto readOurs = [&] {
            const double start = ProcessorSeconds();
            ours = engine.Read();
            oursProcessor = ProcessorSeconds() - start;
        };
        const auto readTheirs = [&] {
            const double start = ProcessorSeconds();
            theirs = libmodbus.Read();
            theirProcessor = ProcessorSeconds() - start;
        };
        if (round % 2 == 1) {
            readOurs();
            readTheirs();
        } else {
            readTheirs();
            readOurs();
        }
        CheckRecords("the engine", round, ours.completed, ours.error, ours.content.size(),
                     problems);
        CheckRecords("libmodbus", round, theirs.completed, theirs.error, theirs.content.size(),
                     problems);
        engineTimes.push_back(ours.seconds);
        libmodbusTimes.push_back(theirs.seconds);
        ratios.Add(Ratio(ours.seconds, theirs.seconds), Ratio(oursProcessor, theirProcessor));
        std::printf("%-6d %14.1f %12.0f %14.1f %12.0f %9.2f %14.2f\n", round, ours.seconds * 1000,
                    PerSecond(ours.seconds), theirs.seconds * 1000, PerSecond(theirs.seconds),
                    ratios.wall.back(), ratios.processor.back());
    }
    const double engineTime = Median(engineTimes);
    const double libmodbusTime = Median(libmodbusTimes);
    const double ratio = Median(ratios.wall);
    std::printf("%-6s %14.1f %12.0f %14.1f %12.0f %9.2f\n\n", "median", engineTime * 1000,
                PerSecond(engineTime), libmodbusTime * 1000, PerSecond(libmodbusTime), ratio);

    FixedRun fixed;
    if (options.fixedChunks != 0) {
        fixed = RunFixedPacing(sim.Port(), options.fixedChunks, totalChunks);
    } else {
        std::printf("(b) engine, fixed pacing: left out (--fixed-chunks 0)\n");
    }

    const SerialWireBytes wire = WholeReadOnSerialLink(geometry, kDetectorUnit);
    const double wireTime = wire.Seconds(kSerialBaud);
    std::printf(
        "(d) serial link, %u baud, computed: %u exchanges (index block, %u page select, %zu"
        " chunks),\n    %llu request + %llu answer bytes = %llu bytes x 10 bits = %.2f s"
        " (no gaps between frames)\n\n",
        kSerialBaud, wire.exchanges, wire.pageSelects, totalChunks,
        static_cast<unsigned long long>(wire.requestBytes),
        static_cast<unsigned long long>(wire.answerBytes),
        static_cast<unsigned long long>(wire.Total()), wireTime);

    std::printf("%-44s %10s %12s\n", "", "time [s]", "records/s");
    std::printf("%-44s %10.3f %12.0f\n", "(a) engine, fast pacing (median)", engineTime,
                PerSecond(engineTime));
    if (fixed.ok) {
        std::printf("%-44s %10.1f %12.0f\n",
                    fixed.extrapolated ? "(b) engine, fixed pacing (extrapolated)"
                                       : "(b) engine, fixed pacing (measured)",
                    fixed.seconds, PerSecond(fixed.seconds));
    }
    std::printf("%-44s %10.3f %12.0f\n", "(c) libmodbus (median)", libmodbusTime,
                PerSecond(libmodbusTime));
    std::printf("%-44s %10.2f %12.0f\n\n", "(d) serial wire at 115200 baud (computed)", wireTime,
                PerSecond(wireTime));

    if (problems > 0 || !same) {
        std::printf("warning: %d reads did not bring the whole journal%s\n", problems,
                    same ? "" : "; the two clients disagree on the records");
    }
    if (fixed.ok) {
        std::printf("ratio (b)/(a): %.0f (fixed pacing against fast)\n",
                    Ratio(fixed.seconds, engineTime));
    }
    std::printf("ratio (a)/(d): %.4f (fast TCP against the serial wire's limit)\n",
                Ratio(engineTime, wireTime));
    ratios.Print(kName, "engine/libmodbus time", "<= 1.0");
    return 0;
}
