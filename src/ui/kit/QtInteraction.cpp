// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/QtInteraction.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kavrim::ui {
namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kInformation:
            return QMessageBox::Information;
        case MessageIcon::kWarning:
            return QMessageBox::Warning;
        case MessageIcon::kError:
            break;
    }
    // Reached for errors, and for a value outside the enum.
    return QMessageBox::Critical;
}

QString AskForFile(QWidget* parent, const FileRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setDefaultSuffix(request.extension);
    dialog.setNameFilters(request.filters);
    dialog.selectFile(request.defaultName);
    // Saving asks before replacing a file by default; opening takes only a file that exists.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        // Cancelling gives an empty string, which is how a caller tells that no file was chosen.
        return {};
    }
    return dialog.selectedFiles().front();
}

}  // namespace

bool QtInteraction::Message(QWidget* parent, const MessageBox& box) {
    QMessageBox shown(IconOf(box.icon), box.caption, box.text,
                      box.withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                      parent);
    // With OK as the single button Qt takes Escape as OK too, so false comes from a box that has
    // Cancel.
    return shown.exec() == QMessageBox::Ok;
}

QString QtInteraction::OpenFile(QWidget* parent, const FileRequest& request) {
    return AskForFile(parent, request, QFileDialog::AcceptOpen);
}

QString QtInteraction::SaveFile(QWidget* parent, const FileRequest& request) {
    return AskForFile(parent, request, QFileDialog::AcceptSave);
}

int QtInteraction::RunModal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace kavrim::ui
