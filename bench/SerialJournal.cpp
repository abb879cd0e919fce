// SPDX-License-Identifier: GPL-3.0-or-later
// The event journal read by the engine over a serial line as engineers meet it: kavrim-sim
// serves a pseudo-terminal paced at 115200 baud (10 bits a byte), and the engine reads the
// whole journal through it with fast pacing, in rounds, and once with fixed pacing. Each time
// is given as a ratio to the wire time of the same bytes: the identification, the index block,
// the page select and the chunks, requests and answers, end to end without gaps. Then one text
// query and one register read, without retry, to a detector that answers nothing on the same
// kind of line, as a ratio to the 1.1 s that the link's waits add up to (six reads each 100 ms
// after the last, then the 500 ms pause). Reports; does not judge: the exit code is 0 whatever
// the figures.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchLayout.h"
#include "EngineJournalReader.h"
#include "JournalReadPlan.h"
#include "JournalSim.h"
#include "Median.h"
#include "ParseCount.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "sim/SimThread.h"

namespace {

using namespace kavrim::bench;

constexpr double kTargetRatio = 1.05;
constexpr std::uint32_t kBaud = 115200;
// "@IRID" and the detector's "@IAID 1", each with CR LF.
constexpr std::uint64_t kIdentificationBytes = 7 + 9;
// An unanswered attempt on the serial link: six reads, each 100 ms after the one before, and
// the 500 ms pause after the attempt.
constexpr double kSilentAttemptSeconds = 1.1;
constexpr int kSilentRounds = 3;

struct Options {
    std::uint32_t records = 1500;
    int rounds = 5;
    bool fixed = true;
    bool silent = true;
};

void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: bench_serial_journal [--records N] [--rounds N] [--fixed yes|no]\n"
        "                            [--silent yes|no]\n"
        "  --records N   event records in the journal, 1..12288 (default 1500)\n"
        "  --rounds N    reads with fast pacing (default 5)\n"
        "  --fixed no    leaves out the read with fixed pacing (about 100 ms a chunk)\n"
        "  --silent no   leaves out the queries to a silent detector (about 10 s)\n",
        out);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i += 2) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long number = 0;
        bool ok = false;
        if (value != nullptr && std::strcmp(argv[i], "--records") == 0) {
            ok = ParseCount(value, 1, kJournalRecords, number);
            options.records = static_cast<std::uint32_t>(number);
        } else if (value != nullptr && std::strcmp(argv[i], "--rounds") == 0) {
            ok = ParseCount(value, 1, 100, number);
            options.rounds = static_cast<int>(number);
        } else if (value != nullptr && std::strcmp(argv[i], "--fixed") == 0) {
            ok = std::strcmp(value, "yes") == 0 || std::strcmp(value, "no") == 0;
            options.fixed = std::strcmp(value, "yes") == 0;
        } else if (value != nullptr && std::strcmp(argv[i], "--silent") == 0) {
            ok = std::strcmp(value, "yes") == 0 || std::strcmp(value, "no") == 0;
            options.silent = std::strcmp(value, "yes") == 0;
        }
        if (!ok) {
            PrintUsage(stderr);
            return false;
        }
    }
    return true;
}

kavrim::LinkSettings SerialLink(const std::string& path, bool fast) {
    kavrim::LinkSettings link;
    link.type = kavrim::LinkSettings::kSerial;
    link.comDevice = path;
    link.fastExchange = fast;
    return link;
}

// A read that did not bring the whole journal spoils its figure: say so.
bool Complete(const EngineRead& read, std::uint32_t records, const char* who) {
    if (!read.completed) {
        std::printf("  warning: %s failed: %s\n", who, read.error.c_str());
        return false;
    }
    if (read.content.size() != records) {
        std::printf("  warning: %s read %zu records, not %u\n", who, read.content.size(), records);
        return false;
    }
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One text query and one register read without retry, each to a detector on a paced
// pseudo-terminal that drops every request; the median time of each, as a ratio to 1.1 s.
struct SilentRatios {
    double text = 0;
    double modbus = 0;
};

SilentRatios MeasureSilentDetector() {
    SilentRatios ratios;
    kavrim::sim::SimThread sim;
    kavrim::sim::SimOptions options;
    options.serveTcp = false;
    options.servePty = true;
    options.ptyPace.baud = kBaud;
    options.faults.dropEvery = 1;
    const std::optional<kavrim::sim::SimEndpoints> endpoints = sim.Start(options);
    kavrim::ModbusAsciiMaster master;
    if (!endpoints || !master.OpenSerial(endpoints->ptyPath)) {
        std::printf("  warning: no silent detector to ask\n");
        return ratios;
    }
    std::vector<double> text;
    std::vector<double> modbus;
    std::printf("%-6s %14s %16s\n", "round", "text query [s]", "register read [s]");
    for (int round = 1; round <= kSilentRounds; ++round) {
        std::string value;
        auto start = std::chrono::steady_clock::now();
        const bool textAnswered = master.QueryText("@IRID", "@IAID", value, false);
        text.push_back(SecondsSince(start));
        std::uint32_t clock = 0;
        start = std::chrono::steady_clock::now();
        const bool modbusAnswered = master.ReadPair(kDetectorUnit, kavrim::detector::kClock, clock,
                                                    false) == kavrim::modbus::kResultSuccess;
        modbus.push_back(SecondsSince(start));
        if (textAnswered || modbusAnswered) {
            std::printf("  warning: the silent detector answered in round %d\n", round);
        }
        std::printf("%-6d %14.3f %16.3f\n", round, text.back(), modbus.back());
    }
    ratios.text = Median(text) / kSilentAttemptSeconds;
    ratios.modbus = Median(modbus) / kSilentAttemptSeconds;
    std::printf("%-6s %14.3f %16.3f  (x 1.1 s)\n\n", "median", ratios.text, ratios.modbus);
    return ratios;
}

}  // namespace

int main(int argc, char** argv) {
    kavrim::bench::StartBenchmark("bench_serial_journal", argc, argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 1;
    }
    JournalSim sim;
    std::string error;
    JournalSimSetup setup;
    setup.records = options.records;
    setup.pty = true;
    setup.ptyPace.baud = kBaud;
    if (!sim.Start(error, setup)) {
        std::fprintf(stderr, "bench_serial_journal: kavrim-sim does not start: %s\n",
                     error.c_str());
        return 2;
    }
    const kavrim::JournalGeometry geometry =
        EventJournalGeometry(0, options.records, options.records + 1);
    const SerialWireBytes wire = WholeReadOnSerialLink(geometry, kDetectorUnit);
    const std::uint64_t wireBytes = wire.Total() + kIdentificationBytes;
    const double wireSeconds = static_cast<double>(wireBytes) * 10.0 / kBaud;
    std::printf(
        "Event journal of %u records over a pseudo-terminal paced at %u baud (10 bits a byte,\n"
        "no turnaround): the identification and %u exchanges (index block, %u page select, %zu\n"
        "chunks), %llu bytes = %.3f s on the wire\n\n",
        options.records, kBaud, wire.exchanges, wire.pageSelects,
        static_cast<std::size_t>(wire.exchanges - 1 - wire.pageSelects),
        static_cast<unsigned long long>(wireBytes), wireSeconds);

    EngineJournalReader fast(SerialLink(sim.PtyPath(), true), WindowNotifications::kAll);
    if (!fast.Open(error)) {
        std::fprintf(stderr, "bench_serial_journal: %s\n", error.c_str());
        return 2;
    }
    std::printf("%-6s %12s %14s\n", "round", "(a) fast [s]", "(a)/wire");
    std::vector<double> ratios;
    for (int round = 1; round <= options.rounds; ++round) {
        const EngineRead read = fast.Read();
        if (!Complete(read, options.records, "the fast read")) {
            continue;
        }
        ratios.push_back(read.seconds / wireSeconds);
        std::printf("%-6d %12.3f %14.3f\n", round, read.seconds, ratios.back());
    }
    const double fastRatio = ratios.empty() ? 0 : Median(ratios);
    std::printf("%-6s %12s %14.3f\n\n", "median", "", fastRatio);

    double fixedRatio = 0;
    if (options.fixed) {
        EngineJournalReader fixed(SerialLink(sim.PtyPath(), false), WindowNotifications::kAll);
        if (fixed.Open(error)) {
            const EngineRead read = fixed.Read();
            if (Complete(read, options.records, "the fixed-pacing read")) {
                fixedRatio = read.seconds / wireSeconds;
                std::printf("(b) fixed pacing: %.2f s, %.2f x the wire\n\n", read.seconds,
                            fixedRatio);
            }
        } else {
            std::printf("  warning: fixed pacing: %s\n", error.c_str());
        }
    }
    SilentRatios silent;
    if (options.silent) {
        std::printf("(c) a detector that answers nothing on the serial line, fixed pacing\n");
        silent = MeasureSilentDetector();
    }
    if (options.fixed) {
        std::printf("ratio (b)/wire: %.2f (fixed pacing)\n", fixedRatio);
    }
    if (options.silent) {
        std::printf("ratio (c) silent text query / 1.1 s: %.2f\n", silent.text);
        std::printf("ratio (c) silent register read / 1.1 s: %.2f\n", silent.modbus);
    }
    std::printf("ratio (a)/wire: %.3f (fast pacing, median of the rounds; target <= %.2f)\n",
                fastRatio, kTargetRatio);
    return 0;
}
