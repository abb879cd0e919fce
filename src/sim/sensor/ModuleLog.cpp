// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sensor/ModuleLog.h"

namespace kavrim::sim {

// Hands out the stored lines one per call; new lines restart the reading at the header.
void ModuleLog::Replace(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    next_ = 0;
}

std::string ModuleLog::NextLine() {
    if (next_ >= lines_.size()) {
        // Rewinds for the next call; an empty log gives the end line each time.
        next_ = 0;
        return kEndLine;
    }
    return lines_[next_++];
}

}  // namespace kavrim::sim
