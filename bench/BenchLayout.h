// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kavrim::bench {

// Where a benchmark's threads run. On a machine whose idle cores sleep deeply a thread woken on
// another core costs tens of microseconds, so two sides of a comparison are compared only when
// all their threads (the stand-in detector's included) share one core set, chosen here and
// named in the header of every benchmark.
struct BenchLayout {
    std::vector<int> cores;  // the cores every thread of the process (and its children) runs on
    // --detector-core N: the stand-in detector's (or server's) threads on this core instead,
    // the same for both sides, so that every exchange crosses between two fixed cores.
    std::optional<int> detectorCore;
    bool headerOnly = false;  // --header: print the header and stop
};

// Takes the options every benchmark shares out of argv (argc shrinks), before the benchmark
// reads its own: "--cores LIST" (for example 0,1 or 0-3 or 0; default the first `defaultCores`
// cores this process may use), "--detector-core N" and "--header". False, with a message, when LIST
// is not a set of usable cores.
bool TakeLayoutOptions(int& argc, char** argv, std::size_t defaultCores, BenchLayout& layout,
                       std::string& error);

// Parses "0,1", "0-3", "2"; false on anything else.
bool ParseCoreList(const std::string& text, std::vector<int>& cores);

// "0,1" for printing.
std::string CoreListText(const std::vector<int>& cores);

// The machine's idle driver (/sys/devices/system/cpu/cpuidle/current_driver), "none" without one.
std::string IdleDriver();

// Pins every thread of this process to the layout's cores (threads started later, and child
// processes, inherit it) and prints the header line naming the cores and the idle driver. With
// --header it exits 0 after the header. Returns false, with a message, when pinning failed.
bool ApplyLayout(const char* benchmark, const BenchLayout& layout, std::FILE* out = stdout);

// The common start of a benchmark's main(): takes the shared options and applies them; exits 2
// on a bad --cores, 1 when the threads cannot be pinned. A comparison of exchanges defaults to
// one core: on two, each side's wake-ups across cores cost more than the code compared.
BenchLayout StartBenchmark(const char* benchmark, int& argc, char** argv,
                           std::size_t defaultCores = 1);

// The ids of this process's threads now.
std::vector<pid_t> ThreadIds();
// Moves the threads started since `before` (the stand-in detector's, started in between) to the
// layout's detector core, when it has one.
void PlaceDetector(const BenchLayout& layout, const std::vector<pid_t>& before);

// Processor time of the whole process (every thread: the sides compared and the stand-in
// detector), which another program on the machine stretches far less than the wall time.
double ProcessorSeconds();

// Processor time of the calling thread alone.
double ThreadProcessorSeconds();

// Context switches of the whole process so far, voluntary and not: on one core, every wake-up
// of another thread is one.
long ContextSwitches();

// The wall clock in seconds, for differences.
double WallSeconds();

}  // namespace kavrim::bench
