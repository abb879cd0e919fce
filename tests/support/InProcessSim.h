// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/records/LinkSettings.h"
#include "sim/SimThread.h"
#include "support/RequestTraceReader.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {

// The stand-in detector in this process, with a folder of its own for its state and trace
// files: what the engine, window and page tests connect to.
class InProcessSim {
  public:
    InProcessSim() = default;
    ~InProcessSim();
    InProcessSim(const InProcessSim&) = delete;
    InProcessSim& operator=(const InProcessSim&) = delete;

    // TCP on any free port, a fixed random seed, no pseudo-terminal, the trace on.
    static sim::SimOptions DefaultOptions();

    // Starts serving; a trace file left empty becomes TraceFile(). False (with the reason in
    // `failure` when given) when it could not start.
    bool Start(sim::SimOptions options = DefaultOptions(), std::string* failure = nullptr);
    // The detector goes away: its links close and nobody answers any more.
    void Stop();

    std::uint16_t TcpPort() const { return endpoints_.tcpPort; }
    const std::string& PtyPath() const { return endpoints_.ptyPath; }
    // Link settings that reach it, with fast exchange unless said otherwise.
    LinkSettings TcpLink(bool fastExchange = true) const;
    LinkSettings PtyLink(bool fastExchange = true) const;

    // Files of its own: the state file a test writes before Start, the trace.
    const TemporaryFolder& Folder() const { return folder_; }
    std::string StateFile() const { return folder_.File("state.json"); }
    std::string TraceFile() const { return folder_.File("trace.jsonl"); }
    std::vector<TracedRequest> Trace() const { return ReadRequestTrace(options_.traceFile); }

    // Runs `action` on the detector between requests; false when it is not running.
    bool WithDetector(const std::function<void(sim::SimDetector&)>& action);

  private:
    TemporaryFolder folder_{"kavrim-sim"};
    sim::SimThread thread_;
    sim::SimOptions options_;
    sim::SimEndpoints endpoints_;
};

}  // namespace kavrim::test
