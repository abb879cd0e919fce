// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace kavrim::ui {

enum class MessageIcon { kInformation, kWarning, kError };

// A message box: its caption, icon and text, with OK only or with OK and Cancel.
struct MessageBox {
    QString caption;
    MessageIcon icon = MessageIcon::kWarning;
    QString text;
    bool withCancel = false;
};

// A file dialog: the name it offers, the extension a typed name gets and the file type
// filters, first one chosen ("Comma Separated Files (*.csv)", "All Files (*.*)").
struct FileRequest {
    QString defaultName;
    QString extension;
    QStringList filters;
};

// Everything through which the program asks the user and waits for the answer: message boxes,
// file dialogs and modal dialogs. The program shows them with Qt; tests put a scripted one in
// its place, which answers from a queue and records every call.
class Interaction {
  public:
    virtual ~Interaction() = default;

    // Returns when the box is closed: true for OK.
    virtual bool Message(QWidget* parent, const MessageBox& box) = 0;
    // The chosen file; empty when the user cancelled. Saving asks before replacing a file.
    virtual QString OpenFile(QWidget* parent, const FileRequest& request) = 0;
    virtual QString SaveFile(QWidget* parent, const FileRequest& request) = 0;
    // Runs a dialog of the program modally; its result (QDialog::Accepted or Rejected).
    virtual int RunModal(QDialog& dialog) = 0;
};

// The boxes of the program's own kinds.
// Caption "Внимание!" (text 143), warning icon.
void ShowWarning(Interaction& interaction, QWidget* parent, const QString& text);
// Caption "Ошибка!" (text 144), error icon.
void ShowError(Interaction& interaction, QWidget* parent, const QString& text);
// Caption "Внимание!", warning icon, OK and Cancel: true for OK.
bool Confirm(Interaction& interaction, QWidget* parent, const QString& text);

}  // namespace kavrim::ui
