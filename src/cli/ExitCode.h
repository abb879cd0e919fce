#pragma once

namespace kavrim::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitLinkFailed = 2,      // the link cannot be opened
    kExitExchangeFailed = 3,  // the exchange failed or the detector refused
};

}  // namespace kavrim::cli
