/*
 * Supplies the file dialogs, the outcome box and the outcome texts behind DevicePageDialogs.
 * Opening and saving a profile share one helper and differ only in the accept mode. The outcome
 * box shows the text it is given and takes only its icon from the outcome.
 */
#include "ui/device/DevicePageDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kavrim::ui {
namespace {

const QString kExtension = QStringLiteral("ini");
const QString kDefaultName = QStringLiteral("profile.ini");
const QString kFilter = QStringLiteral("*.ini");

// A file dialog of the profile commands: default name and extension, "*.ini" files.
QString AskForProfile(QWidget* parent, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Completes a name typed without an extension: "line2" becomes "line2.ini".
    dialog.setDefaultSuffix(kExtension);
    dialog.setNameFilter(kFilter);
    dialog.selectFile(kDefaultName);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setFileMode(QFileDialog::AnyFile);  // asks before overwriting by default
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling gives an empty string, which is how the caller tells it from a chosen file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

}  // namespace

QString WriteOutcomeText(WriteOutcome outcome) {
    switch (outcome) {
        case WriteOutcome::kSucceeded:
            return QStringLiteral("Запись выполнена успешно.");
        case WriteOutcome::kPartlySucceeded:
            return QStringLiteral("Запись выполнена частично!");
        // Leaves the switch for the failure text below, which thus also covers a value outside the
        // enumeration.
        case WriteOutcome::kFailed:
            break;
    }
    return QStringLiteral("Запись не удалась! Прибор или датчик не подключен или не отвечает.");
}

DevicePageDialogs DefaultDevicePageDialogs() {
    DevicePageDialogs dialogs;
    dialogs.openProfile = [](QWidget* parent) {
        return AskForProfile(parent, QFileDialog::AcceptOpen);
    };
    dialogs.saveProfile = [](QWidget* parent) {
        return AskForProfile(parent, QFileDialog::AcceptSave);
    };
    dialogs.writeOutcome = [](QWidget* parent, WriteOutcome outcome, const QString& text) {
        const QString caption = QStringLiteral("Запись");
        // A partial write gets the critical box too; only full success is shown as information.
        if (outcome == WriteOutcome::kSucceeded) {
            QMessageBox::information(parent, caption, text);
        } else {
            QMessageBox::critical(parent, caption, text);
        }
    };
    return dialogs;
}

}  // namespace kavrim::ui
