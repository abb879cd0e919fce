// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

#include "core/engine/EngineStates.h"

namespace kavrim::ui {

// What the link is doing, in the words the pages use for their empty lists: no port set, port
// absent or busy, detector not answering, reading. Empty for a closed or ready link and for
// writes, which report their outcome themselves.
QString LinkStateText(LinkState linkState);

// A link state that means the last attempt failed (no port set, port not available, exchange
// failed).
bool IsLinkFailure(LinkState linkState);

}  // namespace kavrim::ui
