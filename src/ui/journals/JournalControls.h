// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "core/records/JournalReadState.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/Interaction.h"

namespace kavrim::ui {

// The control table of a journal page; the measurement journal's has the "только превышение
// порогов" box.
std::span<const ControlSpec> JournalControls(bool withThresholdsOnly);

// The save dialog of a journal export offering `name`.
FileRequest JournalFile(std::string_view name);

// A cursor past every record of the read that `probe` (any slice) belongs to: the records of that
// read are not taken again, those of a new read are.
template <typename Slice>
JournalCursor PastTheEnd(const Slice& probe) {
    return {probe.from.read, std::numeric_limits<std::uint32_t>::max()};
}

// Makes the page's list (control 1003) as a `List`.
template <typename List>
QWidget* MakeJournalList(int id, QWidget* parent) {
    return id == 1003 ? new List(parent) : nullptr;
}

}  // namespace kavrim::ui
