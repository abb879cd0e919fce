// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/WriteOutcomeBox.h"

namespace kavrim::ui {

QString WriteOutcomeText(WriteOutcome outcome) {
    switch (outcome) {
        case WriteOutcome::kSucceeded:
            return QStringLiteral("Запись выполнена успешно.");
        case WriteOutcome::kPartlySucceeded:
            return QStringLiteral("Запись выполнена частично!");
        case WriteOutcome::kFailed:
            // Shares the final return with a value outside the enum, so an unexpected outcome
            // reads as a failure.
            break;
    }
    return QStringLiteral("Запись не удалась! Прибор или датчик не подключен или не отвечает.");
}

void ShowWriteOutcome(Interaction& interaction, QWidget* parent, WriteOutcome outcome) {
    const MessageIcon icon =
        outcome == WriteOutcome::kSucceeded ? MessageIcon::kInformation : MessageIcon::kError;
    // The box has no Cancel, so its answer is ignored.
    interaction.Message(
        parent, MessageBox{QStringLiteral("Запись"), icon, WriteOutcomeText(outcome), false});
}

}  // namespace kavrim::ui
