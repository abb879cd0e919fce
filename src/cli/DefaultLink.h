// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/CommandLine.h"

namespace kavrim::cli {

// The link of a command line that names none: $KAVRIM_LINK ("tcp:HOST[:PORT]" or
// "serial:DEVICE"), else the link that kavrim-setup uses ("Connection" of its settings file),
// so that kavrim-cli works wherever the desktop tool works. `link.origin` says which. False
// with an error line when KAVRIM_LINK is not a link; a link that stays kNone is not an error
// here (the command says "no link given" when it needs one).
bool ChooseDefaultLink(LinkOptions& link, std::string& error);

// "link tcp 127.0.0.1:5020 (from KAVRIM_LINK)", or why there is none: what -v says.
std::string DescribeLinkChoice(const LinkOptions& link);

}  // namespace kavrim::cli
