// SPDX-License-Identifier: GPL-3.0-or-later
// The sequences of kavrim-cli over a serial line as engineers meet it: kavrim-sim serves a
// pseudo-terminal paced at 115200 baud (10 bits a byte, RTU frames 3.5 characters apart, the
// turnaround given), and "journal events", "device read" and "device write" run through it with
// fast pacing, in rounds (the commands' own code in this process, output into memory). Each time
// is given as a ratio to the line time of the exchanges it made: their bytes, the silence before
// each frame and the turnaround before each answer. Then the event journal once with fixed
// pacing, and one text query and one register read, without retry, to a detector that answers
// nothing on the same kind of line, as a ratio to the 1.1 s that the link's waits add up to (six
// reads each 100 ms after the last, then the 500 ms pause). Reports; does not judge: the exit
// code is 0 whatever the figures.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "BenchLayout.h"
#include "EngineJournalReader.h"
#include "JournalReadPlan.h"
#include "JournalSim.h"
#include "LineTime.h"
#include "Median.h"
#include "ParseCount.h"
#include "RoundRatios.h"
#include "cli/CommandArgs.h"
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "sim/SimThread.h"

namespace {

using namespace kavrim::bench;

constexpr const char* kName = "bench_serial_journal";
constexpr std::uint32_t kBaud = 115200;
// An unanswered attempt on the serial link: six reads, each 100 ms after the one before, and
// the 500 ms pause after the attempt.
constexpr double kSilentAttemptSeconds = 1.1;
constexpr int kSilentRounds = 3;

struct Options {
    std::uint32_t records = 1500;
    int rounds = 5;
    long turnaroundMs = 0;
    bool fixed = true;
    bool silent = true;
};

void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: bench_serial_journal [--records N] [--rounds N] [--turnaround MS]\n"
        "                            [--fixed yes|no] [--silent yes|no]\n"
        "  --records N      event records in the journal, 1..12288 (default 1500)\n"
        "  --rounds N       rounds of the three sequences with fast pacing (default 5)\n"
        "  --turnaround MS  the detector begins each answer MS ms after the request (default 0)\n"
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
        } else if (value != nullptr && std::strcmp(argv[i], "--turnaround") == 0) {
            ok = ParseCount(value, 0, 1000, options.turnaroundMs);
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

// A kavrim-cli command with its arguments, as typed after the link options.
struct Sequence {
    const char* name;
    std::vector<std::string> words;
};

struct SequenceRun {
    int exit = 0;
    double seconds = 0;
    double beforeMs = 0;  // from the start to the first request
    double afterMs = 0;   // from the last answer to the end
    double processor = 0;
    LineTime line;
    std::string error;
};

// "kavrim-cli --serial PTY --fast WORDS...", the command's own code in this process, its output
// into memory and every frame it exchanged counted.
SequenceRun RunOverSerial(const Sequence& sequence, const std::string& pty, const LineTime& line) {
    SequenceRun run;
    std::size_t argsBegin = 0;
    const kavrim::cli::Command* command = kavrim::cli::FindCommand(sequence.words, argsBegin);
    kavrim::cli::CommandArgs args;
    if (command == nullptr ||
        !args.Parse(
            *command,
            {sequence.words.begin() + static_cast<std::ptrdiff_t>(argsBegin), sequence.words.end()},
            run.error)) {
        run.exit = -1;
        return run;
    }
    kavrim::cli::LinkOptions link;
    link.kind = kavrim::cli::LinkOptions::Kind::kSerial;
    link.device = pty;
    link.fast = true;
    std::ostringstream out;
    std::ostringstream err;
    LineTally tally(line);
    kavrim::cli::CommandContext context{link, out, err, &tally};
    const double processorStart = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    run.exit = command->run(context, args);
    const auto end = std::chrono::steady_clock::now();
    run.seconds = std::chrono::duration<double>(end - start).count();
    run.processor = ProcessorSeconds() - processorStart;
    run.line = tally.Take();
    if (run.line.firstSent && run.line.lastReceived) {
        run.beforeMs =
            std::chrono::duration<double, std::milli>(*run.line.firstSent - start).count();
        run.afterMs =
            std::chrono::duration<double, std::milli>(end - *run.line.lastReceived).count();
    }
    run.error = err.str();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    kavrim::bench::StartBenchmark(kName, argc, argv);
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
    setup.ptyPace.turnaroundUs = static_cast<std::uint32_t>(options.turnaroundMs * 1000);
    if (!sim.Start(error, setup)) {
        std::fprintf(stderr, "bench_serial_journal: kavrim-sim does not start: %s\n",
                     error.c_str());
        return 2;
    }
    std::printf(
        "kavrim-cli over a pseudo-terminal paced at %u baud (10 bits a byte, %.0f us of silence "
        "before\neach RTU frame, a turnaround of %ld ms), fast pacing; the journal holds %u "
        "records\n\n",
        kBaud, 35e6 / kBaud, options.turnaroundMs, options.records);
    LineTime line;
    line.baud = kBaud;
    line.turnaroundSeconds = static_cast<double>(options.turnaroundMs) / 1000;
    const std::vector<Sequence> sequences = {
        {"journal events", {"journal", "events"}},
        {"device read", {"device", "read"}},
        {"device write", {"device", "write", KAVRIM_DEVICE_PROFILE}},
    };
    std::vector<RoundRatios> ratios(sequences.size());
    std::vector<LineTime> lines(sequences.size());
    std::vector<std::vector<double>> extraMs(sequences.size());
    std::printf("%-6s %-15s %10s %10s %8s %10s %18s %18s\n", "round", "sequence", "time [s]",
                "line [s]", "ratio", "exchanges", "extra/exchange ms", "before/after ms");
    for (int round = 0; round < options.rounds; ++round) {
        // Which goes first turns round, so that drift of the machine falls on all alike.
        for (std::size_t turn = 0; turn < sequences.size(); ++turn) {
            const std::size_t at = (turn + static_cast<std::size_t>(round)) % sequences.size();
            const SequenceRun run = RunOverSerial(sequences[at], sim.PtyPath(), line);
            if (run.exit != 0) {
                std::printf("  warning: round %d, %s failed (exit %d): %s\n", round + 1,
                            sequences[at].name, run.exit, run.error.c_str());
                continue;
            }
            const double lineSeconds = run.line.Seconds();
            ratios[at].Add(run.seconds / lineSeconds, run.processor / lineSeconds);
            lines[at] = run.line;
            extraMs[at].push_back((run.seconds - lineSeconds) * 1000 /
                                  static_cast<double>(run.line.exchanges));
            std::printf("%-6d %-15s %10.3f %10.3f %8.3f %10llu %18.3f %11.2f / %.2f\n", round + 1,
                        sequences[at].name, run.seconds, lineSeconds, ratios[at].wall.back(),
                        static_cast<unsigned long long>(run.line.exchanges), extraMs[at].back(),
                        run.beforeMs, run.afterMs);
        }
    }
    std::printf("\n%-15s %10s %8s %10s %10s %12s %18s\n", "sequence", "exchanges", "bytes",
                "wire [s]", "silence [s]", "turnaround [s]", "extra/exchange ms");
    for (std::size_t at = 0; at < sequences.size(); ++at) {
        const LineTime& l = lines[at];
        std::printf("%-15s %10llu %8llu %10.3f %10.3f %12.3f %18.3f\n", sequences[at].name,
                    static_cast<unsigned long long>(l.exchanges),
                    static_cast<unsigned long long>(l.bytes), l.WireSeconds(), l.SilenceSeconds(),
                    static_cast<double>(l.exchanges) * l.turnaroundSeconds,
                    extraMs[at].empty() ? 0.0 : Median(extraMs[at]));
    }
    std::printf("\n");
    const double journalLine = lines[0].Seconds();

    double fixedRatio = 0;
    if (options.fixed) {
        EngineJournalReader fixed(SerialLink(sim.PtyPath(), false), WindowNotifications::kAll);
        if (fixed.Open(error)) {
            const EngineRead read = fixed.Read();
            if (Complete(read, options.records, "the fixed-pacing read") && journalLine > 0) {
                fixedRatio = read.seconds / journalLine;
                std::printf("event journal, fixed pacing: %.2f s, %.2f x the line time\n\n",
                            read.seconds, fixedRatio);
            }
        } else {
            std::printf("  warning: fixed pacing: %s\n", error.c_str());
        }
    }
    SilentRatios silent;
    if (options.silent) {
        std::printf("a detector that answers nothing on the serial line, fixed pacing\n");
        silent = MeasureSilentDetector();
    }
    if (options.fixed) {
        std::printf("ratio journal with fixed pacing/line: %.2f\n", fixedRatio);
    }
    if (options.silent) {
        std::printf("ratio silent text query / 1.1 s: %.2f\n", silent.text);
        std::printf("ratio silent register read / 1.1 s: %.2f\n", silent.modbus);
    }
    // The processor ratio here is processor time over line time: how busy the line keeps us.
    for (std::size_t at = 0; at < sequences.size(); ++at) {
        const std::string what = std::string(sequences[at].name) + "/line";
        ratios[at].Print(kName, what.c_str(), "<= 1.05");
    }
    return 0;
}
