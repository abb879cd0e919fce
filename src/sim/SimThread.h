// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "sim/SimInstance.h"

namespace kavrim::sim {

struct SimEndpoints {
    std::uint16_t tcpPort = 0;  // 0: TCP not served
    std::string ptyPath;        // empty: no pseudo-terminal
};

// The whole stand-in detector in this process, served on a thread of its own: what tests use
// when they need no separate program.
class SimThread {
  public:
    SimThread() = default;
    ~SimThread();
    SimThread(const SimThread&) = delete;
    SimThread& operator=(const SimThread&) = delete;

    // Opens everything as kavrim-sim would and starts serving. On failure nothing runs and
    // `failure` (when given) says why.
    std::optional<SimEndpoints> Start(const SimOptions& options, SetupFailure* failure = nullptr);
    // Ends serving and joins the thread; links close.
    void Stop();

    // Runs `action` on the detector between requests; false when the detector is not running.
    bool WithDetector(const std::function<void(SimDetector&)>& action);

  private:
    std::unique_ptr<SimInstance> instance_;
    std::thread thread_;
};

}  // namespace kavrim::sim
