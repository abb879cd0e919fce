// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "core/engine/EngineStates.h"
#include "core/measurements/MeasurementRows.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {

// The measurements page's channel list: one row per polled channel with its substance, reading
// (bold) and state, shaded light red for a faulty sensor or an exceeded threshold and grey for
// a channel switched off. Without rows it says why, from the link state.
class MeasurementListCtrl final : public GridList {
    Q_OBJECT

  public:
    enum Column : int { kChannelColumn, kComponentColumn, kReadingColumn, kStateColumn };

    explicit MeasurementListCtrl(QWidget* parent = nullptr);

    // The rows of the detector's state as last read, and the empty-list text for the link state.
    void Show(const DeviceState& state, LinkState linkState);
    // No rows (the page left); the empty-list text stays.
    void Clear();

    // What the list says while it has no rows: a link problem, a read under way, nothing read
    // yet, or a detector without channels.
    static QString EmptyTextFor(LinkState linkState, bool hasData);

  private:
    std::vector<RowShade> shades_;
};

}  // namespace kavrim::ui
