// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sim/RequestTrace.h"
#include "sim/SimDetector.h"
#include "sim/SimOptions.h"
#include "sim/SimServer.h"

namespace kavrim::sim {

struct SetupFailure {
    int exitCode = kExitUsage;  // what kavrim-sim exits with
    std::string message;        // one line
};

// One stand-in detector as kavrim-sim runs it: the detector with its state file and address,
// the request trace and the open server. The same for the program and for tests in-process.
class SimInstance {
  public:
    SimInstance() = default;
    SimInstance(const SimInstance&) = delete;
    SimInstance& operator=(const SimInstance&) = delete;

    std::optional<SetupFailure> Open(const SimOptions& options);

    // Valid after a successful Open.
    SimServer& Server() { return *server_; }

  private:
    SimDetector detector_;
    RequestTrace trace_;
    std::unique_ptr<SimServer> server_;
};

}  // namespace kavrim::sim
