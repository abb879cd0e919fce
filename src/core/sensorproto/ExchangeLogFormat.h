// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace kavrim {

// The request as it may stand in a log: the access code, the first argument of a command that
// carries one (WC.., CS.., "@MWSW", "@WCL1", "@WMMC"), becomes "***".
std::string MaskAccessCode(std::string_view request);

// One exchange-log line without its line end: "YYYY.MM.DD HH:MM:SS request[ -> answer]". The
// time is local time; `answer` is null when no line arrived.
std::string FormatExchangeLogLine(std::time_t when, std::string_view request,
                                  const std::string* answer);

}  // namespace kavrim
