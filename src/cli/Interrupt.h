// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace kavrim::cli {

// The first Ctrl-C or SIGTERM sets a flag instead of killing the program, so that a running
// operation can stop its worker, leave the detector as it found it and close the link; a
// second one ends the program at once (the signal's default action).
void InstallInterruptHandlers();
bool Interrupted();

// On a terminal, ends the line that "^C" was echoed onto, so that what follows (the shell's
// prompt) starts on a line of its own; nothing when stderr is a file or a pipe.
void EndInterruptedLine(std::ostream& err);

}  // namespace kavrim::cli
