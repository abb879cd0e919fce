// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "cli/CommandContext.h"
#include "cli/SensorArguments.h"
#include "cli/SensorSession.h"

namespace kavrim::cli {

// How every sensor command starts: CHANNEL and the words parsed, then a sensor session (the
// link, the pass-through on) on that channel. Each step returns the exit code: 0 to go on.
class SensorStart {
  public:
    // Both steps; a command that checks its words against the module's codes in between takes
    // them one by one.
    int Open(CommandContext& context, const CommandArgs& args);
    // 1 when CHANNEL is not 1..7 (with the error line).
    int Parse(CommandContext& context, const CommandArgs& args);
    // The session on the parsed channel, or on `channel` for a command that parses its own
    // arguments: 2 or 3 when the link or the pass-through does not open (with the error line).
    int OpenSession(CommandContext& context);
    int OpenSession(CommandContext& context, std::int32_t channel);

    const std::optional<SensorArguments>& Parsed() const { return parsed_; }
    SensorSession& Sensor() { return *sensor_; }

  private:
    std::optional<SensorArguments> parsed_;
    std::optional<SensorSession> sensor_;
};

}  // namespace kavrim::cli
