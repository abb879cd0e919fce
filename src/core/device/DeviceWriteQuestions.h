// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "core/records/DeviceState.h"

namespace kavrim {

// What a device write from the page would destroy of what the last read showed, as the question
// the page asks before it writes anything; nothing when there is nothing to lose.

// The journals' records: asked only when the last read showed records in either journal (a
// detector fresh from the production line, with empty journals, is written without a word).
// The one place that decides whether clearing needs a question.
std::optional<std::string> JournalClearQuestion(const DeviceWriteRequest& request,
                                                const DeviceState& lastRead);

// A verification date read from the detector that the write would replace by another.
std::optional<std::string> VerificationDateQuestion(const DeviceWriteRequest& request,
                                                    const DeviceState& lastRead);

}  // namespace kavrim
