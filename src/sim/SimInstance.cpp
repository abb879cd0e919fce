#include "sim/SimInstance.h"

#include "sim/StateFile.h"

namespace kavrim::sim {

std::optional<SetupFailure> SimInstance::Open(const SimOptions& options) {
    if (!options.stateFile.empty()) {
        if (std::optional<std::string> problem = LoadStateFile(options.stateFile, detector_)) {
            return SetupFailure{kExitBadFile, *problem};
        }
    }
    if (options.modbusAddress) {
        detector_.Settings().modbusAddress = *options.modbusAddress;
    }
    if (!options.traceFile.empty() && !trace_.Open(options.traceFile)) {
        return SetupFailure{kExitBadFile,
                            "trace file '" + options.traceFile + "' cannot be written"};
    }
    server_ = std::make_unique<SimServer>(detector_, options.faults, trace_);
    std::string error;
    if (!server_->Open({options.serveTcp, options.tcpPort, options.servePty}, error)) {
        server_.reset();
        return SetupFailure{kExitCannotServe, error};
    }
    return std::nullopt;
}

}  // namespace kavrim::sim
