// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sim/DetectorSetup.h"
#include "sim/SimThread.h"

namespace kavrim::bench {

// The journal every client reads: 12288 event records, as many as a ring one slot longer than
// a page can hold (a ring is full one record short of its capacity), from index 0, so that the
// whole read stays on page 0.
inline constexpr std::uint32_t kJournalRecords = 12288;
inline constexpr std::uint32_t kJournalCapacity = kJournalRecords + 1;
// The detector's Modbus address, which the state file leaves as it is.
inline constexpr std::uint8_t kDetectorUnit = sim::kDefaultModbusAddress;
// The detector's time stands still here, so that every run serves the same records.
inline constexpr std::int64_t kFixedTime = 1718000000;

// What the detector serves: how many event records, from index 0 of a ring one longer, and
// whether it also serves a paced pseudo-terminal.
struct JournalSimSetup {
    std::uint32_t records = kJournalRecords;
    bool pty = false;
    sim::SerialPace ptyPace;
};

// kavrim-sim in this process, on a free loopback port, with its fixed seed and that journal
// set by a state file as the program would take it.
class JournalSim {
  public:
    // False, with the reason in `error`, when the detector cannot be started.
    bool Start(std::string& error, const JournalSimSetup& setup = {});
    std::uint16_t Port() const { return port_; }
    const std::string& PtyPath() const { return ptyPath_; }
    // Runs `action` on the detector between requests (it logs more records, say).
    bool WithDetector(const std::function<void(sim::SimDetector&)>& action) {
        return sim_.WithDetector(action);
    }

  private:
    sim::SimThread sim_;
    std::uint16_t port_ = 0;
    std::string ptyPath_;
};

}  // namespace kavrim::bench
