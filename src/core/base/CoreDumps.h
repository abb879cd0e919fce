// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavrim {

// The programs that hold passwords and keys in memory write no core dump and cannot be read by
// another process of the user (PR_SET_DUMPABLE 0). Not under the leak checker, which reads the
// process from outside and would fail.
void KeepSecretsOutOfCoreDumps();

}  // namespace kavrim
