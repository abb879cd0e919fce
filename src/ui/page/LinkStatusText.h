// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace kavrim::ui {

// What the link is doing, in the words the pages use for their empty lists: no port set, port
// absent or busy, detector not answering, reading. Empty for a closed or ready link and for
// writes, which report their outcome themselves.
QString LinkStateText(std::int32_t linkState);

// A link state that means the last attempt failed (no port set, port not available, exchange
// failed).
bool IsLinkFailure(std::int32_t linkState);

}  // namespace kavrim::ui
