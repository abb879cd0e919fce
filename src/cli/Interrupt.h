// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>

namespace kavrim::cli {

// Ctrl-C and SIGTERM set a flag instead of killing the program, so that a running operation
// can stop its worker and close the link first.
void InstallInterruptHandlers();
bool Interrupted();
// For tests: forget an earlier interrupt.
void ResetInterrupted();

// On a terminal, ends the line that "^C" was echoed onto, so that what follows (the shell's
// prompt) starts on a line of its own; nothing when stderr is a file or a pipe.
void EndInterruptedLine(std::ostream& err);

}  // namespace kavrim::cli
