// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kavrim::sim {

// A sensor module's internal log as "@WCL1" hands it out: a header line, the records, then the
// end line; the read after the end line starts again at the header.
class ModuleLog {
  public:
    static constexpr const char* kEndLine = "@RAL1 END";

    // Header first, then one line per record ("1.25;3.5").
    void Replace(std::vector<std::string> lines);
    std::string NextLine();
    std::size_t LineCount() const { return lines_.size(); }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

}  // namespace kavrim::sim
