// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <optional>

#include "core/measurements/MeasurementRows.h"

namespace kavrim::ui {

// The background of a shaded row of the measurement lists; none keeps the list's own.
inline std::optional<QColor> ShadeColour(RowShade shade) {
    switch (shade) {
        case RowShade::kAlarm:
            return QColor(255, 200, 200);
        case RowShade::kDisabled:
            return QColor(200, 200, 200);
        case RowShade::kNone:
            break;
    }
    return std::nullopt;
}

}  // namespace kavrim::ui
