// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QTime>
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

// The measurements page's note while it waits to poll again after a failure.
QString PollRetryNote(int seconds);

// The longest text the status line may have to show at once: what the link does (or the retry
// note) over the longest failure with its time.
QString LongestLinkStatus(const QFontMetrics& metrics);

// A failure as the status line shows it, with the time it was seen.
QString FailureText(const QString& text, const QTime& time);

}  // namespace kavrim::ui
