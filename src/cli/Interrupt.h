// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavrim::cli {

// The first Ctrl-C or SIGTERM sets a flag instead of killing the program, so that a running
// operation can stop its worker, leave the detector as it found it and close the link; a
// second one ends the program at once (the signal's default action).
void InstallInterruptHandlers();
bool Interrupted();
// For tests: forget an earlier interrupt.
void ResetInterrupted();

}  // namespace kavrim::cli
