// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

#include "cli/CommandArgs.h"
#include "cli/CommandContext.h"
#include "core/history/Certificate.h"

namespace kavrim::cli {

// history certificate SERIAL [--date YYYY-MM-DD] [--json]: the calibration certificate's
// content of a detector for a day (without --date, the day of its latest calibration), read from
// the service history only; no link is opened.
int RunHistoryCertificate(CommandContext& context, const CommandArgs& args);

// The text form: "key: value" lines, a block per channel.
void PrintCertificateText(std::ostream& out, const Certificate& certificate);

}  // namespace kavrim::cli
