// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavrim::cli {

// Ctrl-C and SIGTERM set a flag instead of killing the program, so that a running operation
// can stop its worker and close the link first.
void InstallInterruptHandlers();
bool Interrupted();
// For tests: forget an earlier interrupt.
void ResetInterrupted();

}  // namespace kavrim::cli
