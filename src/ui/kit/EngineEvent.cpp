// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/EngineEvent.h"

namespace kavrim::ui {

// Registers a single event type on first use and returns it from then on.
QEvent::Type EngineEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace kavrim::ui
