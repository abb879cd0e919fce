// SPDX-License-Identifier: GPL-3.0-or-later
// Modbus transactions per second on loopback TCP against one libmodbus server: our master with
// fast pacing against libmodbus's own client, in alternating rounds so that drift of the machine
// falls on both alike, and our master with fixed pacing, which waits 100 ms before every read by
// design. Reports; does not judge: the exit code is 0 whatever the figures.
#include <modbus.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchLayout.h"
#include "Median.h"
#include "RoundRatios.h"
#include "core/base/Clock.h"
#include "core/base/Pacing.h"
#include "core/modbus/ModbusFrame.h"
#include "core/modbus/ModbusMaster.h"
#include "interop/peer/LibmodbusServer.h"

namespace {

using kavrim::ModbusMaster;
using kavrim::Pacing;
using kavrim::PacingMode;
using kavrim::SteadyClock;
using kavrim::bench::Median;
using kavrim::interop::LibmodbusServer;

constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr std::uint8_t kUnit = 1;
constexpr std::uint16_t kAddress = 0x0100;
constexpr const char* kName = "bench_modbus_throughput";

// The defaults are repeated by hand in the text of PrintUsage. The first three are divisors or
// sizes later on and must stay above 0; fixedTransactions may be 0, which leaves out the run with
// fixed pacing.
struct Options {
    int rounds = 7;
    int transactions = 3000;
    int registers = 8;
    int fixedTransactions = 20;
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: bench_modbus_throughput [--rounds N] [--transactions N] [--registers N]"
                 " [--fixed-transactions N]\n"
                 "  --rounds N              rounds of ours (fast pacing) against libmodbus"
                 " (default 7)\n"
                 "  --transactions N        transactions of each client per round"
                 " (default 3000)\n"
                 "  --registers N           input registers read by each transaction, 1..125"
                 " (default 8)\n"
                 "  --fixed-transactions N  transactions of ours with fixed pacing, about 10 a"
                 " second (default 20)\n");
}

bool ParseCount(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    // strtol reports a number too large for long only through errno, which it does not clear on
    // success, so an old error left there would reject good input.
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    // An end still at text means no digits were found, as in an empty argument; a character left
    // at end means trailing matter, so "12x" is refused rather than read as 12. On refusal value
    // keeps what it held.
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// False on a usage error (already reported).
bool ParseOptions(int argc, char** argv, Options& options, bool& help) {
    struct Option {
        const char* name;
        int* value;
        int low;
        int high;
    };
    // Each row points into the caller's options, so a value is stored as soon as it parses, and
    // those before a bad argument stay stored. The lower bound of 1 for transactions keeps Measure
    // from dividing by zero. 125 registers is the most that one Modbus read can ask for, and it
    // fits the buffer in LibmodbusClient.
    const Option table[] = {
        {"--rounds", &options.rounds, 1, 1000},
        {"--transactions", &options.transactions, 1, 10000000},
        {"--registers", &options.registers, 1, 125},
        {"--fixed-transactions", &options.fixedTransactions, 0, 100000},
    };
    // Every option takes a value: the arguments go in pairs.
    for (int i = 1; i < argc; i += 2) {
        // Help is recognised only where an option name is due. It ends the parsing at once, so
        // arguments after it go unchecked, while a bad one before it has already been reported as
        // an error.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            help = true;
            return true;
        }
        const Option* option = nullptr;
        for (const Option& candidate : table) {
            if (std::strcmp(argv[i], candidate.name) == 0) {
                option = &candidate;
            }
        }
        // The order of the tests matters: option and argv[i + 1] are used only once both are known
        // to exist. A last option without its value ends here too.
        if (option == nullptr || i + 1 >= argc ||
            !ParseCount(argv[i + 1], option->low, option->high, *option->value)) {
            std::fprintf(stderr, "bench_modbus_throughput: bad option '%s'\n", argv[i]);
            PrintUsage(stderr);
            return false;
        }
    }
    return true;
}

// One client's run: how many transactions per second, the processor time of a transaction (all
// threads, the server's included), and how many failed.
struct Run {
    double perSecond = 0;
    double processorUs = 0;
    int failures = 0;
};

template <typename Transaction>
Run Measure(int transactions, Transaction transaction) {
    Run run;
    // The processor time is read outside the wall clock's interval at both ends, so the cost of
    // reading it does not lower the rate.
    const double processorStart = kavrim::bench::ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < transactions; ++i) {
        if (!transaction()) {
            ++run.failures;
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    run.perSecond = elapsed.count() > 0 ? transactions / elapsed.count() : 0;
    run.processorUs = (kavrim::bench::ProcessorSeconds() - processorStart) * 1e6 / transactions;
    return run;
}

class OurClient {
  public:
    OurClient(PacingMode mode, std::uint16_t port, int registers)
        : master_(Pacing(SteadyClock::Instance(), mode)), registers_(registers) {
        opened_ = master_.OpenTcp(kLoopback, port);
    }
    bool IsOpen() const { return opened_; }
    bool Read() {
        ModbusMaster::Answer answer;
        // Success alone is not enough: the answer must also carry two bytes for each register, 16
        // for the default 8. The narrowing cast is lossless because ParseOptions allows at most
        // 125 registers.
        return master_.Transact(kUnit, kavrim::modbus::kReadInputRegisters, kAddress,
                                static_cast<std::uint16_t>(registers_), nullptr, &answer,
                                true) == kavrim::modbus::kResultSuccess &&
               answer.size == 2u * static_cast<std::size_t>(registers_);
    }

  private:
    ModbusMaster master_;
    int registers_;
    bool opened_ = false;
};

class LibmodbusClient {
  public:
    LibmodbusClient(std::uint16_t port, int registers)
        : context_(modbus_new_tcp("127.0.0.1", port)), registers_(registers) {
        // The chain stops at the first failure, so a null context never reaches libmodbus, and the
        // unit is set before the connection is opened.
        connected_ = context_ != nullptr && modbus_set_slave(context_.get(), kUnit) == 0 &&
                     modbus_connect(context_.get()) == 0;
    }
    // This body runs before context_ is destroyed, so the connection is closed while the context
    // still exists; the deleter then frees it.
    ~LibmodbusClient() {
        if (connected_) {
            modbus_close(context_.get());
        }
    }
    LibmodbusClient(const LibmodbusClient&) = delete;
    LibmodbusClient& operator=(const LibmodbusClient&) = delete;

    bool IsOpen() const { return connected_; }
    bool Read() {
        // libmodbus returns the number of registers read, or -1 on error, so one comparison
        // catches both a failure and a short read.
        return modbus_read_input_registers(context_.get(), kAddress, registers_, values_) ==
               registers_;
    }

  private:
    struct Deleter {
        void operator()(modbus_t* context) const { modbus_free(context); }
    };
    std::unique_ptr<modbus_t, Deleter> context_;
    int registers_;
    std::uint16_t values_[MODBUS_MAX_READ_REGISTERS] = {};
    bool connected_ = false;
};

void PrintFailures(const char* who, int failures) {
    if (failures > 0) {
        std::printf("  warning: %d transactions of %s failed\n", failures, who);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const kavrim::bench::BenchLayout layout = kavrim::bench::StartBenchmark(kName, argc, argv);
    Options options;
    bool help = false;
    if (!ParseOptions(argc, argv, options, help)) {
        return 1;
    }
    if (help) {
        PrintUsage(stdout);
        return 0;
    }

    std::string error;
    // Taken before the server starts, so the list holds none of the threads that StartTcp creates;
    // PlaceDetector gets it for comparison afterwards.
    const std::vector<pid_t> before = kavrim::bench::ThreadIds();
    const auto server = LibmodbusServer::StartTcp(&error);
    kavrim::bench::PlaceDetector(layout, before);
    // Exit code 2 means the benchmark could not be set up, here or when a client fails to connect;
    // 1 is kept for usage errors.
    if (!server) {
        std::fprintf(stderr, "bench_modbus_throughput: no libmodbus server: %s\n", error.c_str());
        return 2;
    }
    // Both clients keep one connection through all the rounds, so connecting is never part of a
    // timed run. They are declared after the server and are therefore destroyed before it.
    OurClient oursFast(PacingMode::kFast, server->Port(), options.registers);
    LibmodbusClient theirs(server->Port(), options.registers);
    if (!oursFast.IsOpen() || !theirs.IsOpen()) {
        std::fprintf(stderr, "bench_modbus_throughput: a client could not connect\n");
        return 2;
    }
    // Both connections open and warm before anything is timed.
    const int warmUp = std::min(options.transactions, 50);
    Measure(warmUp, [&] { return oursFast.Read(); });
    Measure(warmUp, [&] { return theirs.Read(); });

    std::printf("Modbus TCP on loopback, function 4 reading %d registers, one libmodbus server\n",
                options.registers);
    std::printf("%d rounds of %d transactions per client\n\n", options.rounds,
                options.transactions);
    std::printf("%-6s %16s %16s %10s %22s\n", "round", "ours fast [1/s]", "libmodbus [1/s]",
                "ratio", "processor us ours/lib");
    kavrim::bench::RoundRatios ratios;
    std::vector<double> libmodbusRates;
    int oursFailures = 0;
    int theirFailures = 0;
    for (int round = 1; round <= options.rounds; ++round) {
        Run ours;
        Run lib;
        // Who goes first alternates too, so neither always runs on a warmer machine.
        if (round % 2 == 1) {
            ours = Measure(options.transactions, [&] { return oursFast.Read(); });
            lib = Measure(options.transactions, [&] { return theirs.Read(); });
        } else {
            lib = Measure(options.transactions, [&] { return theirs.Read(); });
            ours = Measure(options.transactions, [&] { return oursFast.Read(); });
        }
        oursFailures += ours.failures;
        theirFailures += lib.failures;
        // Above 1 means ours was faster: 6000/s against 5000/s gives 1.20. A libmodbus rate of 0
        // gives a ratio of 0 instead of a division by zero.
        const double ratio = lib.perSecond > 0 ? ours.perSecond / lib.perSecond : 0;
        // Both ratios so that more is better for ours: rates, and processor time inverted.
        ratios.Add(ratio, ours.processorUs > 0 ? lib.processorUs / ours.processorUs : 0);
        libmodbusRates.push_back(lib.perSecond);
        std::printf("%-6d %16.0f %16.0f %10.2f %11.1f / %-9.1f\n", round, ours.perSecond,
                    lib.perSecond, ratio, ours.processorUs, lib.processorUs);
    }
    PrintFailures("ours (fast pacing)", oursFailures);
    PrintFailures("libmodbus", theirFailures);
    // Median sorts its own copy and needs at least one value, which the lower bound of 1 on rounds
    // guarantees.
    const double medianLibmodbus = Median(libmodbusRates);

    if (options.fixedTransactions > 0) {
        // This client connects only after the alternating rounds, so its connection is not open
        // while they are timed.
        OurClient oursFixed(PacingMode::kFixed, server->Port(), options.registers);
        // At about 10 transactions a second the default 20 take some 2 s. The rate is a tiny part
        // of libmodbus's, 0.0020 of 5000/s for example, hence the four decimals printed below.
        const Run fixed = Measure(options.fixedTransactions, [&] { return oursFixed.Read(); });
        std::printf(
            "\nours with fixed pacing, %d transactions: %.1f/s, %.4f of libmodbus's"
            " median %.0f/s\n",
            options.fixedTransactions, fixed.perSecond,
            medianLibmodbus > 0 ? fixed.perSecond / medianLibmodbus : 0, medianLibmodbus);
        PrintFailures("ours (fixed pacing)", fixed.failures);
    }
    std::printf("\n");
    // The goal is text for the report; nothing compares the ratios with it.
    ratios.Print(kName, "ours/libmodbus (rate; processor time libmodbus/ours)", ">= 1.0");
    return 0;
}
