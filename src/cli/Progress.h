// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace kavrim::cli {

// "reading the event journal: 120/12288" on one line of stderr, redrawn in place, only when
// stderr is a terminal; scripts see nothing.
class Progress {
  public:
    Progress(std::ostream& err, std::string what);
    ~Progress();
    void Update(std::uint32_t done, std::uint32_t total);
    // Ends the progress line now, so that a message after it starts on a line of its own.
    void Finish();

  private:
    std::ostream& err_;
    std::string what_;
    bool shown_ = false;
    bool enabled_;
};

}  // namespace kavrim::cli
