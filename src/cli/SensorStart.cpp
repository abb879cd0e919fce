// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SensorStart.h"

#include "cli/ExitCode.h"

namespace kavrim::cli {

// Chains parsing and opening, and stops at the first non-zero exit code. Opening without an
// explicit channel needs a successful Parse before it.
int SensorStart::Open(CommandContext& context, const CommandArgs& args) {
    if (const int exit = Parse(context, args)) {
        return exit;
    }
    return OpenSession(context);
}

int SensorStart::Parse(CommandContext& context, const CommandArgs& args) {
    parsed_ = ParseSensorArguments(args, context.err);
    return parsed_ ? kExitOk : kExitUsage;
}

int SensorStart::OpenSession(CommandContext& context) {
    return OpenSession(context, parsed_->channel);
}

int SensorStart::OpenSession(CommandContext& context, std::int32_t channel) {
    // Sensor() may be called only after this line; emplace also destroys a session opened earlier.
    sensor_.emplace(context.err);
    return sensor_->Open(context.link, context.trace, channel);
}

}  // namespace kavrim::cli
