// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/SimInstance.h"

#include "sim/StateFile.h"

namespace kavrim::sim {

std::optional<SetupFailure> SimInstance::Open(const SimOptions& options) {
    DetectorSetup setup;
    if (!options.stateFile.empty()) {
        if (std::optional<std::string> problem = ReadStateFile(options.stateFile, setup)) {
            return SetupFailure{kExitBadFile, *problem};
        }
    }
    // The command line's address and seed are applied after the state file has been read, so they
    // win over it; Configure must wait for both, as it builds the detector from the finished
    // setup.
    if (options.modbusAddress) {
        setup.modbusAddress = *options.modbusAddress;
    }
    if (options.seed) {
        setup.seed = *options.seed;
    }
    detector_.Configure(setup);
    if (!options.traceFile.empty() && !trace_.Open(options.traceFile)) {
        return SetupFailure{kExitBadFile,
                            "trace file '" + options.traceFile + "' cannot be written"};
    }
    server_ = std::make_unique<SimServer>(detector_, options.faults, trace_);
    std::string error;
    if (!server_->Open(
            {options.serveTcp, options.tcpPort, options.servePty, options.ptyPace, options.tcpIpv6},
            error)) {
        // A server that could not open is dropped, so server_ is null again and Server() must not
        // be called after this failure.
        server_.reset();
        return SetupFailure{kExitCannotServe, error};
    }
    return std::nullopt;
}

}  // namespace kavrim::sim
