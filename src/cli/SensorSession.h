// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/EngineSession.h"

namespace kavrim::cli {

// CHANNEL as the user types it (1..7, the position among the channels of the detector's channel
// mask) as the engine's channel index (0..6); nothing, with an error line, when it is not one.
std::optional<std::int32_t> ParseSensorChannel(const std::string& text, std::ostream& err);

// An engine session for the sensor commands: the detector's pass-through to the sensor modules
// is switched on after the link opens and off again at the end, as the sensor pages do.
class SensorSession {
  public:
    explicit SensorSession(std::ostream& err) : err_(err), session_(err) {}
    ~SensorSession();
    SensorSession(const SensorSession&) = delete;
    SensorSession& operator=(const SensorSession&) = delete;

    // The exit code: 0 when the link is open and the pass-through on; 2 when the link cannot be
    // opened, 3 when the detector does not switch (with the error line).
    // `beforeAccess` (when given) runs on the open link before the pass-through goes on (a
    // device read); its false ends the opening with exit code 3.
    int Open(const LinkOptions& link, LinkObserver* trace, std::int32_t channel,
             const std::function<bool(EngineSession&)>& beforeAccess = {});

    EngineSession& Session() { return session_; }
    Engine& GetEngine() { return session_.GetEngine(); }

  private:
    std::ostream& err_;
    EngineSession session_;
    bool passThroughOn_ = false;
};

// The error line and exit code of a sensor operation that did not complete: `what` names it
// ("reading the sensor of channel 2").
int ReportSensorOutcome(EngineSession& session, EngineSession::Outcome outcome,
                        const std::string& what);

}  // namespace kavrim::cli
