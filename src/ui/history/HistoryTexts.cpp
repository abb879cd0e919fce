// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/HistoryTexts.h"

#include <QDateTime>

#include "core/base/NumberText.h"
#include "core/device/VerificationDate.h"
#include "core/sensors/ConcentrationFormat.h"

namespace kavrim::ui {

// Turns the history's values into the strings and row colours its lists show. A missing date, time
// or number becomes an empty string, so its cell stays blank. DueText and DueColour switch over
// the same DueState values and mark the same two of them, one by a suffix and the other by a
// background, so a new state has to be handled in both.
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

QString MomentText(HistoryTime time) {
    if (time == 0) {
        return {};
    }
    return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString DateText(const std::optional<CalendarDate>& date) {
    return date ? FromUtf8(DateCellText(*date)) : QString();
}

QString VerificationText(const std::optional<std::uint32_t>& verificationDate) {
    return verificationDate ? FromUtf8(VerificationDateText(*verificationDate)) : QString();
}

QString DueText(const VerificationDue& due) {
    switch (due.state) {
        case DueState::kDueSoon:
            return DateText(due.due) + QStringLiteral(" (скоро)");
        case DueState::kOverdue:
            return DateText(due.due) + QStringLiteral(" (просрочена)");
        case DueState::kInTime:
        case DueState::kUnknown:
            break;
    }
    // A verification in time or of unknown state is written as the bare date, or as nothing when
    // due.due is empty.
    return DateText(due.due);
}

QString ValueText(std::optional<double> value) {
    return value ? FromUtf8(FormatConcentration(*value)) : QString();
}

QString SideText(const std::optional<CalibrationSide>& side) {
    if (!side || side->Empty()) {
        return {};
    }
    // The dash holds the place of a missing concentration when there are point values to show: C1
    // of 0.1 alone gives "—; C1=0.100". A side that is wholly empty has already returned a blank.
    QString text = side->concentration ? ValueText(side->concentration) : QStringLiteral("—");
    if (!side->values.empty()) {
        QStringList values;
        for (const CalibrationValue& value : side->values) {
            values << FromUtf8(value.name) + QLatin1Char('=') +
                          FromUtf8(FormatFixed(value.value, 3));
        }
        text += QStringLiteral("; ") + values.join(QLatin1Char(' '));
    }
    return text;
}

QString ResultText(const CalibrationRecord& calibration) {
    if (calibration.ok) {
        return QStringLiteral("выполнена");
    }
    // The colon is written only when a reason follows it.
    return calibration.failure.empty()
               ? QStringLiteral("не выполнена")
               : QStringLiteral("не выполнена: ") + FromUtf8(calibration.failure);
}

std::optional<QColor> DueColour(DueState state) {
    switch (state) {
        case DueState::kDueSoon:
            return QColor(255, 240, 176);
        case DueState::kOverdue:
            return QColor(255, 200, 200);
        case DueState::kInTime:
        case DueState::kUnknown:
            break;
    }
    // No colour is not the same as white: the caller gets an empty optional and sets no background
    // of its own.
    return std::nullopt;
}

}  // namespace kavrim::ui
