// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/SimThread.h"

namespace kavrim::sim {

// Runs a simulator instance on its own thread: Start() opens it first, so failures reach the
// caller directly, and Stop() ends the loop, joins the thread and destroys the instance.
SimThread::~SimThread() {
    Stop();
}

std::optional<SimEndpoints> SimThread::Start(const SimOptions& options, SetupFailure* failure) {
    Stop();
    auto instance = std::make_unique<SimInstance>();
    if (std::optional<SetupFailure> problem = instance->Open(options)) {
        if (failure != nullptr) {
            *failure = *problem;
        }
        return std::nullopt;
    }
    instance_ = std::move(instance);
    SimServer& server = instance_->Server();
    thread_ = std::thread([&server] { server.Run(); });
    return SimEndpoints{server.TcpPort(), server.PtyPath()};
}

void SimThread::Stop() {
    // The join must come before the reset, because the thread uses the server inside instance_.
    if (thread_.joinable()) {
        instance_->Server().Stop();
        thread_.join();
    }
    instance_.reset();
}

bool SimThread::WithDetector(const std::function<void(SimDetector&)>& action) {
    if (!instance_) {
        return false;
    }
    instance_->Server().WithDetector(action);
    return true;
}

}  // namespace kavrim::sim
