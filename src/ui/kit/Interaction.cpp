// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/Interaction.h"

#include "ui/kit/StringTable.h"

namespace kavrim::ui {

// Fills a MessageBox for each standard kind and passes it to the caller's Interaction, returning
// once it is closed. Only Confirm offers Cancel, so the other two drop the result.
void ShowWarning(Interaction& interaction, QWidget* parent, const QString& text) {
    interaction.Message(parent, MessageBox{Str(143), MessageIcon::kWarning, text, false});
}

void ShowError(Interaction& interaction, QWidget* parent, const QString& text) {
    interaction.Message(parent, MessageBox{Str(144), MessageIcon::kError, text, false});
}

bool Confirm(Interaction& interaction, QWidget* parent, const QString& text) {
    return interaction.Message(parent, MessageBox{Str(143), MessageIcon::kWarning, text, true});
}

}  // namespace kavrim::ui
