// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/ManPage.h"

namespace kavrim::cli {

// kavrim-cli(1) from the command table and the global options (kavrim-cli --manpage).
ManPage CliManPage();

}  // namespace kavrim::cli
