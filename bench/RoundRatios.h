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

    void Print(const char* benchmark, const char* what, const char* goal,
               std::FILE* out = stdout) const {
        if (wall.empty()) {
            std::fprintf(out, "ratio %s: no complete round\nresult: %s | %s | - | - | - | %s\n",
                         what, benchmark, what, goal);
            return;
        }
        const auto [low, high] = std::minmax_element(wall.begin(), wall.end());
        const auto [cpuLow, cpuHigh] = std::minmax_element(processor.begin(), processor.end());
        std::fprintf(out,
                     "ratio %s: %.3g (%.3g-%.3g over %zu rounds), processor time %.3g "
                     "(%.3g-%.3g); goal %s\n",
                     what, Median(wall), *low, *high, wall.size(), Median(processor), *cpuLow,
                     *cpuHigh, goal);
        std::fprintf(out, "result: %s | %s | %.3g | %.3g-%.3g | %.3g | %s\n", benchmark, what,
                     Median(wall), *low, *high, Median(processor), goal);
    }
};

}  // namespace kavrim::bench
