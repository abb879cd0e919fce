// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SensorSession.h"

#include <ostream>

#include "cli/CommandTable.h"
#include "cli/ExitCode.h"

namespace kavrim::cli {

// Opens an engine session for the sensor commands and ties the detector's pass-through to the life
// of the object. Open goes through the link, the optional earlier read, the switch and the choice
// of channel in that order, and the destructor switches off what Open switched on.
// ReportSensorOutcome words the failures of runs made in between.
std::optional<std::int32_t> ParseSensorChannel(const std::string& text, std::ostream& err) {
    const std::optional<std::uint32_t> channel = ParseNumber(text, 7);
    if (!channel || *channel < 1) {
        PrintError(err, "CHANNEL is 1..7, not '" + text + "'");
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*channel) - 1;
}

SensorSession::~SensorSession() {
    // However the command ended, Ctrl-C included, the detector's pass-through goes off again
    // (one exchange with its normal time budget; a second Ctrl-C ends the program without it).
    if (passThroughOn_) {
        // Members are destroyed after this body has run, so session_ still exists for the
        // exchange.
        session_.GetEngine().StopSensorAccess();
    }
}

int SensorSession::Open(const LinkOptions& link, LinkObserver* trace, std::int32_t channel,
                        const std::function<bool(EngineSession&)>& beforeAccess) {
    if (!session_.Open(link, trace)) {
        return kExitLinkFailed;
    }
    if (beforeAccess && !beforeAccess(session_)) {
        return kExitExchangeFailed;
    }
    Engine& engine = session_.GetEngine();
    if (!engine.StartSensorAccess()) {
        PrintError(err_, "the detector did not switch its pass-through to the sensor modules on");
        return kExitExchangeFailed;
    }
    // Set only once the switch has succeeded, so after a failed opening the destructor has nothing
    // to switch off.
    passThroughOn_ = true;
    engine.SetSensorChannel(channel);
    return kExitOk;
}

int ReportSensorOutcome(EngineSession& session, EngineSession::Outcome outcome,
                        const std::string& what) {
    if (outcome == EngineSession::Outcome::kFailed) {
        const DeviceState device = session.GetEngine().CopyDeviceState();
        return session.Report(outcome, device.commonValid
                                           ? what
                                           : what +
                                                 " (the detector's channel mask could not be "
                                                 "read)");
    }
    return session.Report(outcome, what);
}

}  // namespace kavrim::cli
