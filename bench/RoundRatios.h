// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Median.h"

namespace kavrim::bench {

// The per-round ratios of a comparison, of wall time and of processor time, and the result line
// that bench/run.sh gathers into its table:
//   result: NAME | WHAT | median | low-high | processor time median | goal
struct RoundRatios {
    std::vector<double> wall;
    std::vector<double> processor;

    void Add(double wallRatio, double processorRatio) {
        wall.push_back(wallRatio);
        processor.push_back(processorRatio);
    }
    // A ratio that has no processor time beside it (how long a call blocked).
    void Add(double wallRatio) { wall.push_back(wallRatio); }

    void Print(const char* benchmark, const char* what, const char* goal,
               std::FILE* out = stdout) const {
        if (wall.empty()) {
            std::fprintf(out, "ratio %s: no complete round\nresult: %s | %s | - | - | - | %s\n",
                         what, benchmark, what, goal);
            return;
        }
        const auto [low, high] = std::minmax_element(wall.begin(), wall.end());
        char cpu[64] = "-";
        char cpuRange[96] = "";
        if (!processor.empty()) {
            const auto [cpuLow, cpuHigh] = std::minmax_element(processor.begin(), processor.end());
            std::snprintf(cpu, sizeof cpu, "%.3g", Median(processor));
            std::snprintf(cpuRange, sizeof cpuRange, " (%.3g-%.3g)", *cpuLow, *cpuHigh);
        }
        std::fprintf(out,
                     "ratio %s: %.3g (%.3g-%.3g over %zu rounds), processor time %s%s; goal %s\n",
                     what, Median(wall), *low, *high, wall.size(), cpu, cpuRange, goal);
        std::fprintf(out, "result: %s | %s | %.3g | %.3g-%.3g | %s | %s\n", benchmark, what,
                     Median(wall), *low, *high, cpu, goal);
    }
};

}  // namespace kavrim::bench
