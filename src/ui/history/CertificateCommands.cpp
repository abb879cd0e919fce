// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/CertificateCommands.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/history/CertificateDocument.h"
#include "ui/kit/Interaction.h"

namespace kavrim::ui {

// Saves a certificate as PDF or prints it, asking the user through Interaction first. Declining
// either dialog returns false without a message, while a failed write or print shows an error and
// then returns false. A caller therefore cannot tell the two apart from the result and has no
// error left to report.
bool SaveCertificate(Interaction& interaction, QWidget* parent, const Certificate& certificate) {
    const FileRequest request{CertificateFileName(certificate),
                              QStringLiteral("pdf"),
                              {QStringLiteral("PDF (*.pdf)"), QStringLiteral("All Files (*.*)")}};
    const QString path = interaction.SaveFile(parent, request);
    if (path.isEmpty()) {
        return false;
    }
    if (!WriteCertificatePdf(certificate, path)) {
        ShowError(interaction, parent, QStringLiteral("Сохранение файла не удалось."));
        return false;
    }
    return true;
}

bool PrintCertificate(Interaction& interaction, QWidget* parent, const Certificate& certificate) {
    QPrinter printer(QPrinter::HighResolution);
    // The page is set up before the dialog so that it starts from A4 portrait. PaintCertificate
    // measures the printer only after the dialog closes, so page settings changed there are laid
    // out correctly too.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(CertificateFileName(certificate));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать сертификата"));
    if (interaction.RunModal(dialog) != QDialog::Accepted) {
        return false;
    }
    // The result is a page count; 0 means that painting could not begin on the printer.
    if (PaintCertificate(certificate, printer) == 0) {
        ShowError(interaction, parent, QStringLiteral("Печать не удалась."));
        return false;
    }
    return true;
}

}  // namespace kavrim::ui
