// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/Interaction.h"

namespace kavrim::ui {

// The program's own answers: Qt's message boxes and file dialogs, and exec() of the dialog.
class QtInteraction final : public Interaction {
  public:
    bool Message(QWidget* parent, const MessageBox& box) override;
    QString OpenFile(QWidget* parent, const FileRequest& request) override;
    QString SaveFile(QWidget* parent, const FileRequest& request) override;
    int RunModal(QDialog& dialog) override;
};

}  // namespace kavrim::ui
