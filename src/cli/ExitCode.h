// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavrim::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitLinkFailed = 2,      // the link cannot be opened
    kExitExchangeFailed = 3,  // the exchange failed or the detector refused
    kExitFileNotWritten = 4,  // a file the command writes cannot be written
    kExitInterrupted = 130,   // Ctrl-C or SIGTERM before the command was done (128 + SIGINT)
};

}  // namespace kavrim::cli
