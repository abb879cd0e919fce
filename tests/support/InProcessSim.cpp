// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/InProcessSim.h"

namespace kavrim::test {
namespace {

// Runs the detector on a thread of the test process and builds the link settings that reach it.
// Start keeps the options used and the endpoints the thread reports; TcpLink and PtyLink copy from
// those endpoints, so they are of use only after a successful Start.
constexpr std::uint32_t kLoopback = 0x7F000001;  // 127.0.0.1

}  // namespace

// Stops the detector before any member goes; folder_ is declared first and is therefore destroyed
// last.
InProcessSim::~InProcessSim() {
    Stop();
}

sim::SimOptions InProcessSim::DefaultOptions() {
    sim::SimOptions options;
    options.tcpPort = 0;
    options.seed = 1;
    return options;
}

bool InProcessSim::Start(sim::SimOptions options, std::string* failure) {
    if (options.traceFile.empty()) {
        options.traceFile = TraceFile();
    }
    // Kept with the trace path filled in, because Trace() reads the file named here.
    options_ = options;
    sim::SetupFailure why;
    const std::optional<sim::SimEndpoints> endpoints = thread_.Start(options_, &why);
    // endpoints_ keeps its earlier values when the start fails.
    if (!endpoints) {
        if (failure != nullptr) {
            *failure = why.message;
        }
        return false;
    }
    endpoints_ = *endpoints;
    return true;
}

void InProcessSim::Stop() {
    thread_.Stop();
}

LinkSettings InProcessSim::TcpLink(bool fastExchange) const {
    LinkSettings link;
    link.type = LinkSettings::kTcp;
    link.ipv4 = kLoopback;
    link.tcpPort = endpoints_.tcpPort;
    link.fastExchange = fastExchange;
    return link;
}

LinkSettings InProcessSim::PtyLink(bool fastExchange) const {
    LinkSettings link;
    link.type = LinkSettings::kSerial;
    link.comDevice = endpoints_.ptyPath;
    link.fastExchange = fastExchange;
    return link;
}

bool InProcessSim::WithDetector(const std::function<void(sim::SimDetector&)>& action) {
    return thread_.WithDetector(action);
}

}  // namespace kavrim::test
