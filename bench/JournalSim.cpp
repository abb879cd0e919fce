// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalSim.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace kavrim::bench {
namespace {

// Runs the simulated detector in this process from a state file made for the occasion.
// JournalSim::Start has the file written, passes its path with the fixed seed and the
// pseudo-terminal settings to the simulator thread, and keeps the port and terminal path that come
// back. The file lives only until Start returns, so the simulator has to take what it needs from
// it before then.
std::string StateJson(std::uint32_t records) {
    char json[256];
    std::snprintf(json, sizeof json,
                  R"({"seed": %llu, "fixed_time": %lld,)"
                  R"( "event_journal": {"capacity": %u, "records": %u}})",
                  static_cast<unsigned long long>(sim::kDefaultSeed),
                  static_cast<long long>(kFixedTime), records + 1, records);
    return json;
}

// A state file in a directory of its own, both gone with the object.
class StateFile {
  public:
    explicit StateFile(std::uint32_t records) {
        char pattern[] = "/tmp/bench_journal_read.XXXXXX";
        // mkdtemp fills in the X's in place, hence the writable array. On failure both paths stay
        // empty, which Start checks.
        if (mkdtemp(pattern) != nullptr) {
            directory_ = pattern;
            path_ = directory_ + "/state.json";
            // The unnamed stream closes at the end of this statement, so the text is flushed
            // before the path is used.
            std::ofstream(path_, std::ios::binary) << StateJson(records);
        }
    }
    ~StateFile() {
        // The file goes first: rmdir removes only an empty directory.
        if (!directory_.empty()) {
            ::unlink(path_.c_str());
            ::rmdir(directory_.c_str());
        }
    }
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string directory_;
    std::string path_;
};

}  // namespace

bool JournalSim::Start(std::string& error, const JournalSimSetup& setup) {
    const StateFile state(setup.records);
    if (state.Path().empty()) {
        error = "cannot create a directory for the state file";
        return false;
    }
    sim::SimOptions options;
    options.tcpPort = 0;
    options.stateFile = state.Path();
    options.seed = sim::kDefaultSeed;
    options.servePty = setup.pty;
    options.ptyPace = setup.ptyPace;
    sim::SetupFailure failure;
    const std::optional<sim::SimEndpoints> endpoints = sim_.Start(options, &failure);
    if (!endpoints) {
        error = failure.message;
        return false;
    }
    port_ = endpoints->tcpPort;
    ptyPath_ = endpoints->ptyPath;
    return true;
}

}  // namespace kavrim::bench
