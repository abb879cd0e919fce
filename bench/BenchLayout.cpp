// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchLayout.h"

#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "ParseCount.h"

namespace kavrim::bench {
namespace {

// Fixes the cores a benchmark's threads run on and supplies the clocks and counters it is measured
// with. StartBenchmark takes the shared options out of the command line, checks the chosen cores
// against the process's affinity mask, then pins the running threads and prints the header. A
// caller that starts a detector lists the thread ids first and hands that list to PlaceDetector
// afterwards, which moves the newcomers. The layout travels from step to step as a value; nothing
// is kept here between calls.
constexpr const char* kIdleDriverFile = "/sys/devices/system/cpu/cpuidle/current_driver";

// Reads the calling thread's affinity mask, so limits set from outside, by taskset for instance,
// are respected. It has to run before ApplyLayout, which narrows that mask. A failed call gives an
// empty list, which TakeLayoutOptions turns into an error.
std::vector<int> AllowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return cores;
    }
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &set)) {
            cores.push_back(core);
        }
    }
    return cores;
}

// Thread 0 means the calling thread.
bool Pin(pid_t thread, const cpu_set_t& set) {
    return sched_setaffinity(thread, sizeof set, &set) == 0;
}

// Cores must lie in 0 to CPU_SETSIZE - 1, the bounds the options are parsed with. A core listed
// twice sets the same bit.
cpu_set_t SetOf(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int core : cores) {
        CPU_SET(core, &set);
    }
    return set;
}

}  // namespace

// Collects into a local list and hands it over only at the end, so a rejected text leaves `cores`
// as it was. "0-2,5" gives 0, 1, 2, 5; order and duplicates are kept.
bool ParseCoreList(const std::string& text, std::vector<int>& cores) {
    std::vector<int> parsed;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t dash = item.find('-');
        long first = 0;
        long last = 0;
        if (dash == std::string::npos) {
            if (!ParseCount(item.c_str(), 0, CPU_SETSIZE - 1, first)) {
                return false;
            }
            last = first;
        } else if (!ParseCount(item.substr(0, dash).c_str(), 0, CPU_SETSIZE - 1, first) ||
                   !ParseCount(item.substr(dash + 1).c_str(), first, CPU_SETSIZE - 1, last)) {
            return false;
        }
        for (long core = first; core <= last; ++core) {
            parsed.push_back(static_cast<int>(core));
        }
    }
    // getline yields no empty item after a final comma, so without the look at the last character
    // "0,1," would pass as two cores.
    if (parsed.empty() || text.empty() || text.back() == ',') {
        return false;
    }
    cores = std::move(parsed);
    return true;
}

std::string CoreListText(const std::vector<int>& cores) {
    std::string text;
    for (const int core : cores) {
        text += (text.empty() ? "" : ",") + std::to_string(core);
    }
    return text;
}

std::string IdleDriver() {
    std::ifstream file(kIdleDriverFile);
    std::string driver;
    if (!std::getline(file, driver) || driver.empty()) {
        return "none";
    }
    return driver;
}

// Moves the arguments it does not know down over the ones it takes: "prog --cores 0-1 --rounds 5"
// becomes "prog --rounds 5" and argc drops from 5 to 3. A repeated --cores replaces the earlier
// list.
bool TakeLayoutOptions(int& argc, char** argv, std::size_t defaultCores, BenchLayout& layout,
                       std::string& error) {
    layout.cores.clear();
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--header") == 0) {
            layout.headerOnly = true;
        } else if (std::strcmp(argv[i], "--detector-core") == 0) {
            long core = 0;
            if (i + 1 >= argc || !ParseCount(argv[i + 1], 0, CPU_SETSIZE - 1, core)) {
                error = "--detector-core needs a core number";
                return false;
            }
            layout.detectorCore = static_cast<int>(core);
            ++i;
        } else if (std::strcmp(argv[i], "--cores") == 0) {
            if (i + 1 >= argc || !ParseCoreList(argv[i + 1], layout.cores)) {
                error = "--cores needs a list of cores such as 0,1 or 0-3 or 0";
                return false;
            }
            ++i;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // Keeps the null pointer that ends argv right behind the last argument kept.
    argv[argc] = nullptr;
    const std::vector<int> allowed = AllowedCores();
    if (layout.cores.empty()) {
        // The minimum keeps the range inside the list: a default of 2 with one allowed core takes
        // that one.
        layout.cores.assign(allowed.begin(),
                            allowed.begin() + std::min(defaultCores, allowed.size()));
    }
    // The detector's core is checked as well, but in a copy, so that it does not join the cores
    // the other threads are pinned to.
    std::vector<int> used = layout.cores;
    if (layout.detectorCore) {
        used.push_back(*layout.detectorCore);
    }
    for (const int core : used) {
        if (std::find(allowed.begin(), allowed.end(), core) == allowed.end()) {
            error = "core " + std::to_string(core) + " is not one this process may use (" +
                    CoreListText(allowed) + ")";
            return false;
        }
    }
    // The comma expression stores the message and yields false.
    return !layout.cores.empty() || (error = "no usable core", false);
}

bool ApplyLayout(const char* benchmark, const BenchLayout& layout, std::FILE* out) {
    const cpu_set_t set = SetOf(layout.cores);
    // Every thread already running (a library may have started some), then the process itself.
    bool pinned = Pin(0, set);
    for (const pid_t thread : ThreadIds()) {
        // Pin stands before the && so that the remaining threads are still pinned after one has
        // failed.
        pinned = Pin(thread, set) && pinned;
    }
    const std::string detector =
        layout.detectorCore ? ", the detector's on core " + std::to_string(*layout.detectorCore)
                            : std::string();
    std::fprintf(out, "%s: cores %s (all threads%s), idle driver %s\n", benchmark,
                 CoreListText(layout.cores).c_str(), detector.c_str(), IdleDriver().c_str());
    std::fflush(out);
    // Comes before the result is returned, so --header exits 0 even when pinning failed.
    if (layout.headerOnly) {
        std::exit(0);
    }
    return pinned;
}

// The kernel keeps one directory per thread here, named by its id. If the listing cannot be opened
// the result is empty.
std::vector<pid_t> ThreadIds() {
    std::vector<pid_t> threads;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            long thread = 0;
            // The entries "." and ".." are not numbers and drop out here.
            if (ParseCount(entry->d_name, 1, 1L << 30, thread)) {
                threads.push_back(static_cast<pid_t>(thread));
            }
        }
        ::closedir(tasks);
    }
    return threads;
}

// Threads missing from `before` count as the detector's, so nothing else should be started between
// taking that list and this call. A failed move is reported and the run goes on.
void PlaceDetector(const BenchLayout& layout, const std::vector<pid_t>& before) {
    if (!layout.detectorCore) {
        return;
    }
    const cpu_set_t set = SetOf({*layout.detectorCore});
    for (const pid_t thread : ThreadIds()) {
        if (std::find(before.begin(), before.end(), thread) == before.end() && !Pin(thread, set)) {
            std::fprintf(stderr, "thread %d stays off core %d: %s\n", static_cast<int>(thread),
                         *layout.detectorCore, std::strerror(errno));
        }
    }
}

// Call it before the benchmark parses its own arguments, which must no longer contain the shared
// ones. Keep the returned layout for PlaceDetector.
BenchLayout StartBenchmark(const char* benchmark, int& argc, char** argv,
                           std::size_t defaultCores) {
    BenchLayout layout;
    std::string error;
    if (!TakeLayoutOptions(argc, argv, defaultCores, layout, error)) {
        std::fprintf(stderr, "%s: %s\n", benchmark, error.c_str());
        std::exit(2);
    }
    if (!ApplyLayout(benchmark, layout)) {
        std::fprintf(stderr, "%s: the threads could not be pinned to cores %s: %s\n", benchmark,
                     CoreListText(layout.cores).c_str(), std::strerror(errno));
        std::exit(1);
    }
    return layout;
}

// Nanoseconds are scaled and added: 2 s and 500000000 ns give 2.5. The count covers the process's
// whole life, so subtract two readings to time a section.
double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ThreadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long ContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The monotonic clock does not jump when the system time is set, but its zero point is arbitrary.
double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace kavrim::bench
