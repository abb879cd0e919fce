// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <string>

#include "core/history/HistoryRecords.h"
#include "core/history/VerificationDue.h"

namespace kavrim::ui {

// How the history window writes what the history holds.

QString FromUtf8(const std::string& text);
// "dd.MM.yyyy HH:mm:ss" in local time; empty for 0.
QString MomentText(HistoryTime time);
// "dd.MM.yyyy"; empty for none.
QString DateText(const std::optional<CalendarDate>& date);
QString VerificationText(const std::optional<std::uint32_t>& verificationDate);
// The due date with "(скоро)" or "(просрочена)".
QString DueText(const VerificationDue& due);
// Concentrations as the pages print them; empty for none.
QString ValueText(std::optional<double> value);
// A calibration's side: the concentration, then the point values ("1.25; V1=0.120 C1=0.000").
QString SideText(const std::optional<CalibrationSide>& side);
QString ResultText(const CalibrationRecord& calibration);
// The row colour of a due or overdue verification; none otherwise.
std::optional<QColor> DueColour(DueState state);

}  // namespace kavrim::ui
