// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/base/Clock.h"
#include "core/sensorproto/ModbusAsciiMaster.h"
#include "support/ScriptedConnector.h"

namespace kavrim::fuzz {

// The text link on a scripted detector and a virtual clock: retries and silences take no time.
struct ScriptedTextLink {
    VirtualClock clock;
    ModbusAsciiMaster master{Pacing(clock)};
    test::ScriptedConnector* connector = nullptr;

    ScriptedTextLink(bool tcp, PacingMode mode) {
        auto owned = std::make_unique<test::ScriptedConnector>(clock, !tcp);
        connector = owned.get();
        master.Attach(std::move(owned));
        master.GetPacing().SetMode(mode);
    }
};

}  // namespace kavrim::fuzz
